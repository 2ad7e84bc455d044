// Device contexts and the handles of GDI objects: windows' contexts (their
// own with CS_OWNDC), memory contexts, selecting and deleting objects, and the
// counts tests read of what is still held.
#include "platform/host/core/dc.h"

#include "platform/host/core/names.h"
#include "platform/host/core/palette.h"
#include "platform/host/core/state.h"
#include "platform/host/core/window.h"

#include <algorithm>

namespace host::detail {

Bitmap& DefaultBitmap() {  // the 1 x 1 bitmap of a new memory DC
    static Bitmap* b = [] {
        auto* d = new Bitmap;
        d->width = d->height = 1;
        d->stride = 4;
        d->bits.assign(4, 0);
        return d;
    }();
    return *b;
}

DC* FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    for (auto& dc : S().dcs)
        if (ToHandle(dc.get()) == hdc) return dc.get();
    return nullptr;
}

GdiObject* FromGdiHandle(HGDIOBJ object) {
    if (!object) return nullptr;
    if (object == &DefaultPalette()) return &DefaultPalette();
    if (object == &DefaultBitmap()) return &DefaultBitmap();
    for (auto& o : S().gdiObjects)
        if (o.get() == object) return o.get();
    return nullptr;
}

}  // namespace host::detail

using namespace host::detail;

namespace host {

int LiveDCs() {
    return static_cast<int>(
        std::count_if(S().dcs.begin(), S().dcs.end(), [](const auto& dc) { return !dc->ownedByWindow; }));
}
int OwnDCs() {
    return static_cast<int>(
        std::count_if(S().dcs.begin(), S().dcs.end(), [](const auto& dc) { return dc->ownedByWindow; }));
}
int LiveGdiObjects() { return static_cast<int>(S().gdiObjects.size()); }

}  // namespace host

namespace {

bool HasOwnDC(const Window* w) {
    const auto found = S().classes.find(Upper(w->className.c_str()));
    return found != S().classes.end() && (found->second.style & CS_OWNDC) != 0;
}

}  // namespace

namespace host::detail {

void FreeOwnDC(Window* w) {
    DC* dc = FromHandle(w->ownDC);
    w->ownDC = nullptr;
    if (!dc) return;
    auto& dcs = S().dcs;
    dcs.erase(std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; }));
}

}  // namespace host::detail

// A window of a CS_OWNDC class gets the same device context every time, with
// whatever was selected into it kept; other windows get a fresh one.
HDC GetDC(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (hwnd && !w) return nullptr;
    if (w && w->ownDC) return w->ownDC;
    auto dc = std::make_unique<DC>();
    dc->window = w;
    dc->fromGetDC = true;
    dc->ownedByWindow = w && HasOwnDC(w);
    HDC h = ToHandle(dc.get());
    S().dcs.push_back(std::move(dc));
    if (w && S().dcs.back()->ownedByWindow) w->ownDC = h;
    return h;
}

// Releasing a window's own device context succeeds and keeps it.
int ReleaseDC(HWND, HDC hdc) {
    DC* dc = FromHandle(hdc);
    if (!dc || !dc->fromGetDC) return 0;
    if (dc->ownedByWindow) return 1;
    auto& dcs = S().dcs;
    dcs.erase(std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; }));
    return 1;
}

HGDIOBJ GetStockObject(int) {
    static int stock;
    return &stock;
}

HDC CreateCompatibleDC(HDC) {
    if (ConsumeFailure("CreateCompatibleDC")) return nullptr;
    auto dc = std::make_unique<DC>();
    HDC h = ToHandle(dc.get());
    S().dcs.push_back(std::move(dc));
    return h;
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = FromHandle(hdc);
    if (!dc || dc->fromGetDC) return FALSE;
    if (dc->bitmap) --dc->bitmap->selectedIn;
    auto& dcs = S().dcs;
    dcs.erase(std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; }));
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DC* dc = FromHandle(hdc);
    GdiObject* o = FromGdiHandle(object);
    if (!dc) return nullptr;
    if (!o) return GetStockObject(0);  // brushes and the like: nothing to record
    if (o->kind != GdiObject::BITMAP || dc->window) return nullptr;
    Bitmap* next = static_cast<Bitmap*>(o);
    if (next != &DefaultBitmap() && next->selectedIn > 0) return nullptr;  // one DC at a time
    GdiObject* previous = dc->bitmap ? static_cast<GdiObject*>(dc->bitmap) : &DefaultBitmap();
    if (dc->bitmap) --dc->bitmap->selectedIn;
    dc->bitmap = next == &DefaultBitmap() ? nullptr : next;
    if (dc->bitmap) ++dc->bitmap->selectedIn;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FromGdiHandle(object);
    if (!o || o == &DefaultPalette() || o == &DefaultBitmap()) return FALSE;
    if (o->kind == GdiObject::BITMAP && static_cast<Bitmap*>(o)->selectedIn > 0) return FALSE;
    if (o->kind == GdiObject::PALETTE)
        for (auto& dc : S().dcs)
            if (dc->palette == o) return FALSE;
    auto& objects = S().gdiObjects;
    objects.erase(std::find_if(objects.begin(), objects.end(), [o](const auto& p) { return p.get() == o; }));
    return TRUE;
}
