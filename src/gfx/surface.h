// 8-bit DIB-section surfaces and the one logical palette.
#pragma once

#include "platform/win32.h"

#include <cstdint>

class CGamePalette;

// One byte per pixel, each a palette index; rows bottom-up, stride the width
// rounded up to 4.
class CDibSurface {
public:
    CDibSurface();
    ~CDibSurface() { Release(); }
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

    int Release();
    static bool IsValidBitmapHeader(const BITMAPFILEHEADER& fileHeader, const BITMAPINFOHEADER& infoHeader);
    int CreateBlank(HDC hdc, int32_t width, int32_t height, CGamePalette* palette, int32_t fill);
    int LoadFromResource(HDC hdc, LPCSTR type, LPCSTR name, CGamePalette* palette);
    int Blit(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY);

    int32_t Width() const { return header.biWidth; }
    int32_t Height() const { return header.biHeight; }
    int32_t Stride() const { return (header.biWidth + 3) & ~3; }
    // Byte of the pixel at display position (x, y).
    uint8_t* PixelAt(int32_t x, int32_t y) const { return bits + (Height() - 1 - y) * Stride() + x; }

    BITMAPINFOHEADER header;
    uint16_t colorIndices[256];
    uint8_t* bits;
    HBITMAP bitmap;
};

class CGamePalette {
public:
    CGamePalette();
    ~CGamePalette();
    CGamePalette(const CGamePalette&) = delete;
    CGamePalette& operator=(const CGamePalette&) = delete;

    int CreateFromRgbQuads(const RGBQUAD* quads, int32_t count);
    // The select-restore bracket around drawing into a device context.
    void Select(HDC hdc);
    void Restore(HDC hdc);
    // Deletes the palette handle, if any, so the next picture defines the colours.
    void Delete();

    struct {
        WORD palVersion;
        WORD palNumEntries;
        PALETTEENTRY entries[256];
    } logPalette;
    HPALETTE palette;
    HPALETTE savedPalette;
};

extern CDibSurface g_images[2];
extern CDibSurface g_backBuffer;
extern CGamePalette g_palette;

int RealizeGamePalette(HDC hdc);
int LoadPictures(HDC hdc, int32_t spriteSheetId, int32_t screenId);
