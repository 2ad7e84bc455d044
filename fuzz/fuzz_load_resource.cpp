// Picture resources of any content: a load either fails or gives a surface
// whose every byte can be read, and never reads past the resource.
#include "gfx/surface.h"
#include "platform/host/host.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int FUZZ_ID = 4242;
// A header may ask for a section of any size, which the system grants as far
// as memory goes; pictures beyond this only cost the fuzzer memory.
constexpr int64_t MAX_FUZZ_PIXELS = int64_t{1} << 26;

bool AsksForAHugeSection(const uint8_t* data, size_t size) {
    if (size < BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE) return false;
    BITMAPINFOHEADER info;
    std::memcpy(&info, data + BMP_FILE_HEADER_SIZE, sizeof info);
    const int64_t width = info.biWidth < 0 ? -int64_t{info.biWidth} : info.biWidth;
    const int64_t height = info.biHeight < 0 ? -int64_t{info.biHeight} : info.biHeight;
    return width * height > MAX_FUZZ_PIXELS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HDC dc = GetDC(nullptr);
    if (AsksForAHugeSection(data, size)) return 0;
    host::DropRetiredResources();
    host::SetResource("DIB", FUZZ_ID, std::vector<uint8_t>(data, data + size));

    CGamePalette palette;
    CDibSurface surface;
    if (surface.LoadFromResource(dc, "DIB", MAKEINTRESOURCEA(FUZZ_ID), &palette)) {
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < surface.ByteCount(); ++i) sum = static_cast<uint8_t>(sum + surface.bits[i]);
        volatile uint8_t corner = *surface.PixelAt(0, 0);
        (void)corner;
    }
    return 0;
}
