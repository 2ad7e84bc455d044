// Picture resources of any content: a load either fails or gives a surface
// whose every byte can be read, and never reads past the resource.
#include "gfx/surface.h"
#include "platform/host/host.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr int FUZZ_ID = 4242;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HDC dc = GetDC(nullptr);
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
