#include "gfx/round_picture.h"

#include "gfx/surface.h"
#include "platform/helpers.h"

#include <cstring>

static_assert(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + ROUND_PIXEL_BYTES ==
                  ROUND_FILE_SIZE,
              "headers, 256 colours and 300 x 400 pixels");
static_assert(ROUND_FILE_SIZE == 121078, "the whole round picture file");

namespace {

// The file read into its four parts; static, as nothing is allocated while the game runs.
struct RoundFile {
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER infoHeader;
    RGBQUAD colors[256];
    uint8_t pixels[ROUND_PIXEL_BYTES];
};
RoundFile g_roundFile;

// Holds an open file for the length of one load.
class OpenFile {
public:
    explicit OpenFile(const char* path)
        : m_file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr)) {}
    ~OpenFile() {
        if (IsOpen()) CloseHandle(m_file);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // A short read counts as a failure: the parts must be there in full.
    bool ReadAll(void* buffer, DWORD size) {
        DWORD got = 0;
        return ReadFile(m_file, buffer, size, &got, nullptr) && got == size;
    }

private:
    HANDLE m_file;
};

bool ReadRoundFile(const char* path) {
    OpenFile file(path);
    return file.IsOpen() && file.ReadAll(&g_roundFile.fileHeader, sizeof g_roundFile.fileHeader) &&
           file.ReadAll(&g_roundFile.infoHeader, sizeof g_roundFile.infoHeader) &&
           file.ReadAll(g_roundFile.colors, sizeof g_roundFile.colors) &&
           file.ReadAll(g_roundFile.pixels, sizeof g_roundFile.pixels);
}

void TakeRoundColors() {
    g_palette.Delete();
    for (int32_t k = 0; k < ROUND_COLORS; ++k) {
        const RGBQUAD& q = g_roundFile.colors[k];
        g_palette.logPalette.entries[ROUND_FIRST_ENTRY + k] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    g_palette.palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&g_palette.logPalette));
}

// File colour v now sits at palette entry 138 + v, wrapping at 256. The
// colours are moved in the file's own buffer in one pass, then whole rows are
// copied.
void PastePixels(CDibSurface& target) {
    if (!target.HasPicture() || target.Width() < RINK_PICTURE_X + ROUND_WIDTH ||
        target.Height() < RINK_PICTURE_Y + ROUND_HEIGHT)
        return;
    for (size_t i = 0; i < ROUND_PIXEL_BYTES; ++i)
        g_roundFile.pixels[i] = static_cast<uint8_t>(g_roundFile.pixels[i] + ROUND_FIRST_ENTRY);
    for (int32_t k = 0; k < ROUND_HEIGHT; ++k)
        std::memcpy(target.PixelAt(RINK_PICTURE_X, RINK_PICTURE_Y + k),
                    g_roundFile.pixels + (ROUND_HEIGHT - 1 - k) * ROUND_WIDTH, ROUND_WIDTH);
    ++target.pixelsVersion;
}

}  // namespace

int LoadRoundPicture(HDC hdc, const char* fileName, int32_t imageIndex) {
    AppDirPath path(fileName);
    if (!path.Fits() || !ReadRoundFile(path.Path())) return 0;
    TakeRoundColors();
    if (imageIndex >= 0 && imageIndex < 2) PastePixels(g_images[imageIndex]);
    // A DIB_PAL_COLORS section takes its colours when it is made, so only a
    // new back buffer shows the new round colours.
    g_backBuffer.CreateBlank(hdc, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT, &g_palette, 0);
    RealizeGamePalette(hdc);
    return 1;
}
