#include "gfx/surface.h"

#include "platform/helpers.h"

#include <cstring>

static_assert(offsetof(CDibSurface, colorIndices) == offsetof(CDibSurface, header) + sizeof(BITMAPINFOHEADER),
              "header and colorIndices together are the BITMAPINFO of a DIB_PAL_COLORS section");
static_assert(sizeof(CDibSurface::colorIndices) == 512, "one 16-bit palette index per colour");
static_assert(sizeof(CGamePalette::logPalette) == 4 + 256 * sizeof(PALETTEENTRY), "LOGPALETTE of 256 entries");
static_assert(offsetof(LOGPALETTE, palPalEntry) == 4, "entries follow version and count");

namespace {

constexpr WORD BMP_TYPE = 0x4D42;  // "BM"

// Room that a section of this header holds, or 0 for a size that is no
// bottom-up picture; counted wide so that no header can overflow it.
int64_t SectionCapacity(const BITMAPINFOHEADER& h) {
    if (h.biWidth <= 0 || h.biHeight <= 0) return 0;
    const int64_t stride = (static_cast<int64_t>(h.biWidth) + 3) & ~int64_t{3};
    return stride * h.biHeight;
}

// Holds a memory device context for the length of one Blit.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatible) : m_dc(CreateCompatibleDC(compatible)) {}
    ~MemoryDC() {
        if (m_dc) DeleteDC(m_dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace

CDibSurface::CDibSurface()
    : header{},
      colorIndices{},
      bits(nullptr),
      bitmap(nullptr),
      sectionId(0),
      pixelsVersion(0),
      heldDC(nullptr),
      heldKept(nullptr) {
    for (int i = 0; i < 256; ++i) colorIndices[i] = static_cast<uint16_t>(i);
}

int CDibSurface::Release() {
    // A bitmap still selected in a context cannot be deleted.
    if (heldDC) {
        SelectObject(heldDC, heldKept);
        DeleteDC(heldDC);
        heldDC = nullptr;
        heldKept = nullptr;
    }
    if (!bitmap) return 0;
    const int deleted = DeleteObject(bitmap) ? 1 : 0;
    bitmap = nullptr;
    return deleted;
}

bool CDibSurface::IsValidBitmapHeader(const BITMAPFILEHEADER& fileHeader, const BITMAPINFOHEADER& infoHeader) {
    return fileHeader.bfType == BMP_TYPE && infoHeader.biCompression == BI_RGB && infoHeader.biPlanes == 1 &&
           infoHeader.biBitCount == 8;
}

HBITMAP CDibSurface::CreateSection(HDC hdc) {
    void* section = nullptr;
    bitmap = CreateDIBSection(hdc, reinterpret_cast<const BITMAPINFO*>(&header), DIB_PAL_COLORS, &section, nullptr, 0);
    bits = static_cast<uint8_t*>(section);
    static uint32_t s_sectionsMade;
    if (bitmap) sectionId = ++s_sectionsMade;
    return bitmap;
}

int CDibSurface::CreateBlank(HDC hdc, int32_t width, int32_t height, CGamePalette* palette, int32_t fill) {
    Release();
    std::memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;

    PaletteBracket bracket(palette, hdc);
    if (!CreateSection(hdc)) return 0;
    std::memset(bits, fill & 0xFF, static_cast<size_t>(SectionCapacity(header)));
    return 1;
}

int CDibSurface::LoadFromResource(HDC hdc, LPCSTR type, LPCSTR name, CGamePalette* palette) {
    const ResourceBytes found = FindResourceBytes(type, name);
    if (!found.data) return 0;
    const uint8_t* resource = found.data;
    const DWORD resourceSize = found.size;

    Release();
    // Every load is bounded by the resource and by the section: a picture
    // whose headers promise more than either holds is refused.
    if (resourceSize < BMP_PIXELS_OFFSET) return 0;
    BITMAPFILEHEADER fileHeader;
    RGBQUAD colorTable[256];
    std::memcpy(&fileHeader, resource, BMP_FILE_HEADER_SIZE);
    std::memcpy(&header, resource + BMP_FILE_HEADER_SIZE, BMP_INFO_HEADER_SIZE);
    std::memcpy(colorTable, resource + BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE, BMP_COLOR_TABLE_SIZE);
    if (!IsValidBitmapHeader(fileHeader, header)) return 0;
    // The section's colour table is found biSize bytes after the header, and
    // the pixels at 1078 leave room for a 40-byte header only.
    if (header.biSize != BMP_INFO_HEADER_SIZE) return 0;

    // A size that is no bottom-up picture has no capacity, even with no pixels to copy.
    const int64_t capacity = SectionCapacity(header);
    const int64_t pixelCount = static_cast<int64_t>(fileHeader.bfSize) - fileHeader.bfOffBits;
    if (capacity == 0 || pixelCount < 0 || pixelCount > capacity) return 0;
    if (pixelCount > static_cast<int64_t>(resourceSize) - BMP_PIXELS_OFFSET) return 0;

    if (palette && !palette->palette) palette->CreateFromRgbQuads(colorTable, 256);
    PaletteBracket bracket(palette, hdc);
    if (!CreateSection(hdc)) return 0;
    std::memcpy(bits, resource + BMP_PIXELS_OFFSET, static_cast<size_t>(pixelCount));
    return 1;
}

// Whole pixels repeated: COLORONCOLOR drops or repeats pixels and never mixes
// their colours (the other modes would combine palette indices or smooth).
BOOL BlitAtScale(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t srcX, int32_t srcY,
                 int32_t scale, POINT origin) {
    if (scale <= 1) return BitBlt(hdc, origin.x + x, origin.y + y, width, height, source, srcX, srcY, SRCCOPY);
    const int keptMode = SetStretchBltMode(hdc, COLORONCOLOR);
    const BOOL copied = StretchBlt(hdc, origin.x + x * scale, origin.y + y * scale, width * scale, height * scale,
                                   source, srcX, srcY, width, height, SRCCOPY);
    if (keptMode != 0) SetStretchBltMode(hdc, keptMode);
    return copied;
}

HDC CDibSurface::HeldDC(HDC hdc) {
    if (heldDC || !bitmap) return heldDC;
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory) return nullptr;
    HGDIOBJ kept = SelectObject(memory, bitmap);
    if (!kept) {
        DeleteDC(memory);
        return nullptr;
    }
    heldDC = memory;
    heldKept = kept;
    return heldDC;
}

int CDibSurface::Blit(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                      int32_t scale) {
    if (!bitmap) return 0;
    if (width == 0) width = header.biWidth;
    if (height == 0) height = header.biHeight;
    if (heldDC) return BlitAtScale(hdc, x, y, width, height, heldDC, srcX, srcY, scale) ? 1 : 0;
    MemoryDC memory(hdc);
    if (!memory.Get()) return 0;
    HGDIOBJ kept = SelectObject(memory.Get(), bitmap);
    const BOOL copied = BlitAtScale(hdc, x, y, width, height, memory.Get(), srcX, srcY, scale);
    SelectObject(memory.Get(), kept);
    return copied ? 1 : 0;
}

CGamePalette::CGamePalette() : palette(nullptr), savedPalette(nullptr) {
    logPalette.palVersion = 0x300;
    logPalette.palNumEntries = 256;
}

int CGamePalette::CreateFromRgbQuads(const RGBQUAD* quads, int32_t count) {
    for (int32_t i = 0; i < count && i < 256; ++i)
        logPalette.entries[i] = {quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue, 0};
    palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logPalette));
    return 1;
}

void CGamePalette::Select(HDC hdc) {
    if (palette) savedPalette = SelectPalette(hdc, palette, FALSE);
}

void CGamePalette::Restore(HDC hdc) {
    if (!savedPalette) return;
    SelectPalette(hdc, savedPalette, FALSE);
    savedPalette = nullptr;
}

void CGamePalette::Delete() {
    if (!palette) return;
    DeleteObject(palette);
    palette = nullptr;
}

int RealizeGamePalette(HDC hdc) {
    if (!g_palette.palette) return 0;
    PaletteBracket bracket(&g_palette, hdc);
    RealizePalette(hdc);
    return 1;
}

int LoadPictures(HDC hdc, int32_t spriteSheetId, int32_t screenId) {
    g_palette.Delete();
    if (spriteSheetId != 0)
        g_images[0].LoadFromResource(hdc, "DIB", MAKEINTRESOURCEA(spriteSheetId & 0xFFFF), &g_palette);
    if (screenId != 0) g_images[1].LoadFromResource(hdc, "DIB", MAKEINTRESOURCEA(screenId & 0xFFFF), &g_palette);
    g_backBuffer.CreateBlank(hdc, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT, &g_palette, 0);
    RealizeGamePalette(hdc);
    return 1;
}

void ResetSurfaces() {
    for (CDibSurface& image : g_images) image.Release();
    g_backBuffer.Release();
    g_palette.Delete();
    g_palette.savedPalette = nullptr;
}
