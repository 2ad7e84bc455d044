// Placeholder until the surfaces land: nothing is loaded, nothing is drawn.
#include "gfx/surface.h"

CDibSurface::CDibSurface() : header{}, colorIndices{}, bits(nullptr), bitmap(nullptr) {
    for (int i = 0; i < 256; ++i) colorIndices[i] = static_cast<uint16_t>(i);
}
int CDibSurface::Release() { return 0; }
CGamePalette::CGamePalette() : logPalette{}, palette(nullptr), savedPalette(nullptr) {}
CGamePalette::~CGamePalette() {}
int RealizeGamePalette(HDC) { return 0; }
int LoadPictures(HDC, int32_t, int32_t) { return 1; }
