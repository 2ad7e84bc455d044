// Small pictures and a reference drawing for the graphics tests.
#pragma once

#include "app/app.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace gfx_test {

constexpr uint8_t SHEET_KEY = 123;

// A palette of distinct colours, shifted by `salt` so that two palettes differ.
inline RGBQUAD TestQuad(int i, int salt = 0) {
    const int v = (i + salt) & 0xFF;
    return {static_cast<BYTE>((v * 5) & 0xFF), static_cast<BYTE>(255 - v), static_cast<BYTE>(v), 0};
}

inline std::vector<RGBQUAD> TestQuads(int salt = 0) {
    std::vector<RGBQUAD> quads(256);
    for (int i = 0; i < 256; ++i) quads[i] = TestQuad(i, salt);
    return quads;
}

// The colour a window shows for a quad, as GetPixel reports it.
inline COLORREF ColorOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// Releases the pictures and the palette and empties the sprite list, which
// draws from the game's pictures as after start-up.
inline void ResetGraphics() {
    ResetGameState();
    g_spriteList.images = g_images;
}

// Fills a surface with seeded pixels 0..133, about a third of them the key;
// its top-left pixel is the key.
inline void FillSheet(CDibSurface& sheet, uint8_t key, unsigned seed) {
    std::mt19937 random(seed);
    for (int32_t y = 0; y < sheet.Height(); ++y)
        for (int32_t x = 0; x < sheet.Width(); ++x)
            *sheet.PixelAt(x, y) = random() % 3 == 0 ? key : static_cast<uint8_t>(random() % 134);
    *sheet.PixelAt(0, 0) = key;
}

inline void FillPattern(CDibSurface& surface, int salt) {
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            *surface.PixelAt(x, y) = static_cast<uint8_t>((x * 3 + y * 7 + salt) % 134);
}

// A picture in display order, top row first, for reference drawings.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

inline Picture Snapshot(const CDibSurface& surface) {
    Picture p{surface.Width(), surface.Height(), {}};
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) p.At(x, y) = *surface.PixelAt(x, y);
    return p;
}

// The plain per-pixel rule: every frame pixel that is not the picture's
// top-left colour is stored, and what falls outside either picture is dropped.
inline void ReferenceSprite(Picture& into, const Picture& sheet, int32_t frame, int32_t x, int32_t y) {
    if (frame < 1 || frame > FRAME_COUNT) return;
    const FrameDef& f = FRAME_DEFS[frame];
    const uint8_t key = sheet.At(0, 0);
    for (int32_t r = 0; r < f.height; ++r)
        for (int32_t c = 0; c < f.width; ++c) {
            if (!sheet.Inside(f.x + c, f.y + r) || !into.Inside(int64_t{x} + c, int64_t{y} + r)) continue;
            const uint8_t v = sheet.At(f.x + c, f.y + r);
            if (v != key) into.At(x + c, y + r) = v;
        }
}

struct SpriteSpec {
    uint8_t priority;
    int32_t x, y, frame;
};

// The sprites of a running match, inserted in the game's order.
inline const std::vector<SpriteSpec>& MatchSprites() {
    static const std::vector<SpriteSpec> sprites = [] {
        std::vector<SpriteSpec> s = {
            {80, 150, 300, 2},   {80, 150, 60, 3},    {15, 140, 200, 1},
            {100, 105, 411, 11}, {100, 320, 173, 16}, {100, 332, 5, 8},
        };
        for (int i = 0; i < 3; ++i) {
            s.push_back({100, 332 + 16 * i, 77, i == 0 ? 4 : 5});
            s.push_back({100, 332 + 16 * i, 389, 5});
        }
        s.push_back({100, 456, 285, 14});
        s.push_back({100, 456, 321, 12});
        s.push_back({100, 456, 357, 15});
        s.push_back({100, 456, 393, 13});
        s.push_back({100, 50, 173, 23});
        return s;
    }();
    return sprites;
}

// Sprites in the order they are drawn: ascending priority, and among equals
// the one inserted last first.
inline std::vector<SpriteSpec> InDrawingOrder(std::vector<SpriteSpec> sprites) {
    std::reverse(sprites.begin(), sprites.end());
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpriteSpec& a, const SpriteSpec& b) { return a.priority < b.priority; });
    return sprites;
}

// Inserts the match's sprites and points the game-sprite globals at the first three.
inline void InsertMatchSprites() {
    for (const SpriteSpec& s : MatchSprites()) g_spriteList.InsertAt(s.priority, s.x, s.y, s.frame);
    g_playerMalletSprite = &g_spriteList.slots[2];
    g_comMalletSprite = &g_spriteList.slots[3];
    g_puckSprite = &g_spriteList.slots[4];
    g_prevPlayerMalletPos = {g_playerMalletSprite->x, g_playerMalletSprite->y};
    g_prevComMalletPos = {g_comMalletSprite->x, g_comMalletSprite->y};
    g_prevPuckPos = {g_puckSprite->x, g_puckSprite->y};
}

// Moves a game sprite the way a rally step does: the old place is kept for the dirty frame.
inline void MoveGameSprite(SpriteSlot* sprite, POINT& previous, int32_t x, int32_t y) {
    previous = {sprite->x, sprite->y};
    sprite->x = x;
    sprite->y = y;
}

}  // namespace gfx_test
