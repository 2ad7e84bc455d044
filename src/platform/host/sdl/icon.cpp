// The window's icon: the largest 32-bit image of the program's icon group.
#include "icon.h"

#include "platform/host/winapi.h"

#include <png.h>

#include <cstring>

namespace host::sdl {

namespace {

// One image of the window's icon group as a surface: a 32-bit image stored
// as a bottom-up DIB of twice its height, or a PNG (as the 256-pixel one is).
SDL_Surface* IconImageSurface(int id, int size) {
    HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
    if (!image) return nullptr;
    const auto* bytes = static_cast<const Uint8*>(LockResource(LoadResource(nullptr, image)));
    const DWORD length = SizeofResource(nullptr, image);
    if (!bytes) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (length >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
        png_image png = {};
        png.version = PNG_IMAGE_VERSION;
        bool read = png_image_begin_read_from_memory(&png, bytes, length) && static_cast<int>(png.width) == size &&
                    static_cast<int>(png.height) == size;
        png.format = PNG_FORMAT_BGRA;  // ARGB8888 as little-endian bytes
        read = read && png_image_finish_read(&png, nullptr, s->pixels, s->pitch, nullptr);
        png_image_free(&png);
        if (read) return s;
    } else if (length >= 40 + static_cast<size_t>(size) * size * 4) {
        for (int y = 0; y < size; ++y) {
            const Uint8* row = bytes + 40 + static_cast<size_t>(size - 1 - y) * size * 4;
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < size; ++x) {
                const Uint8* bgra = row + x * 4;
                out[x] = (Uint32(bgra[3]) << 24) | (bgra[2] << 16) | (bgra[1] << 8) | bgra[0];
            }
        }
        return s;
    }
    SDL_FreeSurface(s);
    return nullptr;
}

}  // namespace

// The largest 32-bit image of the icon group: the window system scales it
// down for its title bar and task switcher, sharper than a small one scaled up.
SDL_Surface* LoadIconSurface(int groupId) {
    HRSRC group = FindResourceA(nullptr, MAKEINTRESOURCEA(groupId), MAKEINTRESOURCEA(14));
    if (!group) return nullptr;
    const auto* dir = static_cast<const Uint8*>(LockResource(LoadResource(nullptr, group)));
    const DWORD dirSize = SizeofResource(nullptr, group);
    if (!dir || dirSize < 6) return nullptr;
    const int count = dir[4] | (dir[5] << 8);
    int bestId = -1, bestSize = 0;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(dirSize); ++i) {
        const Uint8* e = dir + 6 + 14 * i;
        const int size = e[0] ? e[0] : 256;
        const int bits = e[6] | (e[7] << 8);
        if (bits == 32 && size > bestSize) {
            bestId = e[12] | (e[13] << 8);
            bestSize = size;
        }
    }
    return bestId < 0 ? nullptr : IconImageSurface(bestId, bestSize);
}

}  // namespace host::sdl
