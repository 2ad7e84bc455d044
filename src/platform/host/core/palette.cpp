// Logical palettes: the default one with the system's 20 colours, the
// program's own, selecting and realizing them.
#include "platform/host/core/palette.h"

#include "platform/host/core/dc.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"
#include "platform/host/host.h"

#include <algorithm>

namespace host::detail {
namespace {

// The 20 colours of the system's default logical palette.
const uint32_t DEFAULT_COLORS[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

// The stock objects are never destroyed, like the system's: the game's global
// objects select them back into their contexts after main returns.
Palette& DefaultPalette() {
    static Palette* p = [] {
        auto* d = new Palette;
        d->count = 20;
        for (int i = 0; i < 20; ++i)
            d->entries[i] = {static_cast<BYTE>(DEFAULT_COLORS[i] >> 16), static_cast<BYTE>(DEFAULT_COLORS[i] >> 8),
                             static_cast<BYTE>(DEFAULT_COLORS[i]), 0};
        return d;
    }();
    return *p;
}

uint32_t ColorOf(const Palette* p, int index) {
    const Palette& pal = p ? *p : DefaultPalette();
    if (index < 0 || index >= pal.count) return 0;
    const PALETTEENTRY& e = pal.entries[index];
    return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue;
}

}  // namespace host::detail

using namespace host::detail;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palNumEntries == 0 || ConsumeFailure("CreatePalette")) return nullptr;
    auto p = std::make_unique<Palette>();
    p->count = std::min<int>(lp->palNumEntries, 256);
    for (int i = 0; i < p->count; ++i) p->entries[i] = lp->palPalEntry[i];
    return reinterpret_cast<HPALETTE>(static_cast<GdiObject*>(Track(std::move(p))));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    DC* dc = FromHandle(hdc);
    GdiObject* o = FromGdiHandle(hpal);
    if (!dc || !o || o->kind != GdiObject::PALETTE) return nullptr;
    Palette* previous = dc->palette ? dc->palette : &DefaultPalette();
    Palette* next = static_cast<Palette*>(o);
    dc->palette = next == &DefaultPalette() ? nullptr : next;
    return reinterpret_cast<HPALETTE>(static_cast<GdiObject*>(previous));
}

UINT RealizePalette(HDC hdc) {
    DC* dc = FromHandle(hdc);
    if (!dc) return static_cast<UINT>(-1);
    if (dc->window && dc->palette) ++dc->window->realizeCount;
    return static_cast<UINT>((dc->palette ? dc->palette : &DefaultPalette())->count);
}

int host::RealizeCount(HWND window) {
    const Window* w = FromHandle(window);
    return w ? w->realizeCount : 0;
}
