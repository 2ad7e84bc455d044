// Picture resources of any content: a load either fails or gives a surface
// whose every byte can be read, and never reads past the resource.
#include "gfx/surface.h"
#include "platform/host/host.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int FUZZ_ID = 4242;
// A header may ask for a section of any size, which the system grants as far
// as memory goes. Sections beyond this are refused before anything is made:
// the largest picture of the game has 600 x 440 pixels, and zeroing tens of
// megabytes a run would leave the fuzzer a few runs a second.
constexpr int64_t MAX_FUZZ_PIXELS = int64_t{1} << 22;

bool AsksForAHugeSection(const uint8_t* data, size_t size) {
    if (size < BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE) return false;
    BITMAPINFOHEADER info;
    std::memcpy(&info, data + BMP_FILE_HEADER_SIZE, sizeof info);
    const int64_t width = info.biWidth < 0 ? -int64_t{info.biWidth} : info.biWidth;
    const int64_t height = info.biHeight < 0 ? -int64_t{info.biHeight} : info.biHeight;
    return width * height > MAX_FUZZ_PIXELS;
}

// Every byte the surface claims lies in memory the section owns: the sanitizer's
// shadow says so for the whole range at once, far faster than reading it.
void CheckWholeSurfaceReadable(const CDibSurface& surface) {
    if (surface.Width() <= 0 || surface.Height() <= 0) std::abort();
    if (__asan_region_is_poisoned(surface.bits, surface.ByteCount())) std::abort();
    volatile uint8_t corner = *surface.PixelAt(0, 0);
    (void)corner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HDC dc = GetDC(nullptr);
    if (AsksForAHugeSection(data, size)) return 0;
    host::DropRetiredResources();
    host::SetResource("DIB", FUZZ_ID, std::vector<uint8_t>(data, data + size));

    CGamePalette palette;
    CDibSurface surface;
    if (surface.LoadFromResource(dc, "DIB", MAKEINTRESOURCEA(FUZZ_ID), &palette)) CheckWholeSurfaceReadable(surface);
    return 0;
}
