// Device contexts and the GDI objects selected into them.
#pragma once

#include "platform/host/winapi.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace host::detail {

struct Window;

struct GdiObject {
    enum Kind { BITMAP, PALETTE } kind;
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
};

struct Palette : GdiObject {
    Palette() : GdiObject(PALETTE) {}
    PALETTEENTRY entries[256] = {};
    int count = 0;
};

// A section's pixels. The system maps them on a page of their own, so copies
// into them start as aligned as they would on Windows.
class SectionPixels {
public:
    void assign(size_t size, uint8_t fill) {
        m_bytes.reset(static_cast<uint8_t*>(::operator new[](size, PAGE)));
        std::memset(m_bytes.get(), fill, size);
    }
    uint8_t* data() const { return m_bytes.get(); }
    uint8_t& operator[](size_t i) const { return m_bytes[i]; }

private:
    static constexpr std::align_val_t PAGE{4096};
    struct Free {
        void operator()(uint8_t* bytes) const { ::operator delete[](bytes, PAGE); }
    };
    std::unique_ptr<uint8_t[], Free> m_bytes;
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(BITMAP) {}
    int width = 0, height = 0, stride = 0;
    bool bottomUp = true;
    SectionPixels bits;
    uint32_t colors[256] = {};  // 0xRRGGBB of each index, fixed when the section was made
    int selectedIn = 0;         // number of memory DCs holding it
};

struct DC {
    Window* window = nullptr;    // null for a memory DC
    Bitmap* bitmap = nullptr;    // selected bitmap of a memory DC (null = the 1x1 default)
    Palette* palette = nullptr;  // selected logical palette (null = default palette)
    bool fromGetDC = false;
    bool ownedByWindow = false;  // a class DC of CS_OWNDC: lives and dies with its window
    int stretchMode = BLACKONWHITE;
};

DC* FromHandle(HDC dc);  // null when not a live DC
inline HDC ToHandle(DC* dc) { return reinterpret_cast<HDC>(dc); }
GdiObject* FromGdiHandle(HGDIOBJ object);  // null when not a live bitmap or palette
// The 1 x 1 bitmap of a new memory DC, a stock object never destroyed.
Bitmap& DefaultBitmap();
// Frees a window's own device context, if it has one (the window is going away).
void FreeOwnDC(Window* w);

}  // namespace host::detail
