// 8-bit DIB-section surfaces and the one logical palette.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>

class CGamePalette;

// A picture resource is a whole 8-bit BMP file: file header, info header,
// 256 colours, then the pixels.
constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr uint32_t BMP_INFO_HEADER_SIZE = 40;
constexpr uint32_t BMP_COLOR_TABLE_SIZE = 256 * 4;
constexpr uint32_t BMP_PIXELS_OFFSET = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE + BMP_COLOR_TABLE_SIZE;
static_assert(BMP_PIXELS_OFFSET == 1078, "pixels of an 8-bit BMP with a full colour table start at 1078");

// The back buffer, in which every frame is composed, has the client area's size.
constexpr int32_t BACK_BUFFER_WIDTH = 600;
constexpr int32_t BACK_BUFFER_HEIGHT = 440;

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
    // A copy of the picture at a scale (see BlitAtScale); width and height 0
    // mean the whole picture.
    int Blit(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
             int32_t scale = 1);
    // A memory device context that holds the section, made compatible with
    // hdc at the first call and kept until the section is released; null when
    // there is no section or no context could be made. A section is selected
    // in one context at a time: once held here, every copy from it uses this one.
    HDC HeldDC(HDC hdc);

    bool HasPicture() const { return bitmap != nullptr; }
    int32_t Width() const { return header.biWidth; }
    int32_t Height() const { return header.biHeight; }
    int32_t Stride() const { return (header.biWidth + 3) & ~3; }
    size_t ByteCount() const { return static_cast<size_t>(Stride()) * static_cast<size_t>(Height()); }
    // Byte of the pixel at display position (x, y).
    uint8_t* PixelAt(int32_t x, int32_t y) const {
        return bits + static_cast<ptrdiff_t>(Height() - 1 - y) * Stride() + x;
    }

    BITMAPINFOHEADER header;
    uint16_t colorIndices[256];
    uint8_t* bits;
    HBITMAP bitmap;
    // Tells one section from the next, even where the system gives a new
    // section the handle or address of a deleted one: a new one has new colours.
    uint32_t sectionId;
    // Counts the writes into the pixels of a section after it was made.
    uint32_t pixelsVersion;
    // The memory context that holds the section (see HeldDC), and what it
    // had selected before.
    HDC heldDC;
    HGDIOBJ heldKept;

private:
    HBITMAP CreateSection(HDC hdc);
};

// Every copy of a picture to a window ends here: at scale 1 pixel for pixel,
// above it each source pixel becomes a scale x scale square at (x, y) x scale,
// repeated and never smoothed; origin is where picture pixel 0, 0 goes.
BOOL BlitAtScale(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t srcX, int32_t srcY,
                 int32_t scale, POINT origin = POINT{0, 0});

class CGamePalette {
public:
    CGamePalette();
    ~CGamePalette() { Delete(); }
    CGamePalette(const CGamePalette&) = delete;
    CGamePalette& operator=(const CGamePalette&) = delete;

    int CreateFromRgbQuads(const RGBQUAD* quads, int32_t count);
    // The select-restore bracket around work in a device context: Select
    // keeps the palette it displaces, Restore puts it back.
    void Select(HDC hdc);
    void Restore(HDC hdc);
    // Deletes the palette handle, if any, so that the next picture defines the colours.
    void Delete();

    struct {
        WORD palVersion;
        WORD palNumEntries;
        PALETTEENTRY entries[256];
    } logPalette;
    HPALETTE palette;
    HPALETTE savedPalette;
};

// Holds a palette selected in a device context for the length of one routine;
// a null palette object selects nothing.
class PaletteBracket {
public:
    PaletteBracket(CGamePalette* palette, HDC hdc) : m_palette(palette), m_dc(hdc) {
        if (m_palette) m_palette->Select(m_dc);
    }
    ~PaletteBracket() {
        if (m_palette) m_palette->Restore(m_dc);
    }
    PaletteBracket(const PaletteBracket&) = delete;
    PaletteBracket& operator=(const PaletteBracket&) = delete;

private:
    CGamePalette* m_palette;
    HDC m_dc;
};

extern CDibSurface g_images[2];
extern CDibSurface g_backBuffer;
extern CGamePalette g_palette;

// Releases the game's pictures and palette, as at program start.
void ResetSurfaces();

int RealizeGamePalette(HDC hdc);
int LoadPictures(HDC hdc, int32_t spriteSheetId, int32_t screenId);
