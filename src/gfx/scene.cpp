#include "gfx/scene.h"

#include "gfx/row_copy.h"
#include "gfx/span.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"

#include <cstring>
#include <initializer_list>

int32_t g_displayScale = MIN_DISPLAY_SCALE;
POINT g_displayOrigin;
int32_t g_drawMode = DRAW_FULL;
int32_t g_bgIndex = -1;
SpriteSlot* g_playerMalletSprite;
SpriteSlot* g_comMalletSprite;
SpriteSlot* g_puckSprite;
POINT g_prevPlayerMalletPos;
POINT g_prevComMalletPos;
POINT g_prevPuckPos;
bool g_composedSinceShown = true;

namespace {

// Everything a whole composition reads. Two whole compositions with equal
// keys write the same pixels, so the second one can be left out.
struct ComposeKey {
    int32_t bgIndex;
    uint32_t backSection;
    uint32_t imageSection[2];
    uint32_t imagePixels[2];
    const CDibSurface* images;
    SpriteSlot slots[SPRITE_SLOTS];
};

ComposeKey g_lastKey;
bool g_lastKeyValid;

}  // namespace

void ResetScene() {
    g_displayScale = MIN_DISPLAY_SCALE;
    g_displayOrigin = POINT{0, 0};
    g_drawMode = DRAW_FULL;
    g_bgIndex = -1;
    g_playerMalletSprite = g_comMalletSprite = g_puckSprite = nullptr;
    g_prevPlayerMalletPos = g_prevComMalletPos = g_prevPuckPos = POINT{0, 0};
    g_composedSinceShown = true;
    g_lastKeyValid = false;
}

namespace {

constexpr int32_t IMAGE_COUNT = 2;

CDibSurface* Picture(int32_t index) { return index >= 0 && index < IMAGE_COUNT ? &g_images[index] : nullptr; }

void ClearBackBuffer() { std::memset(g_backBuffer.bits, 0, g_backBuffer.ByteCount()); }

bool SquareInside(const CDibSurface& surface, POINT at) {
    return at.x >= 0 && at.y >= 0 && at.x <= surface.Width() - DIRTY_SQUARE && at.y <= surface.Height() - DIRTY_SQUARE;
}

// The game's squares lie inside both pictures, and then need no clipping.
void RestoreSquare(const CDibSurface& background, POINT at) {
    if (SquareInside(background, at) && SquareInside(g_backBuffer, at)) {
        CopySquareRows(g_backBuffer.PixelAt(at.x, at.y), -g_backBuffer.Stride(), background.PixelAt(at.x, at.y),
                       -background.Stride(), DIRTY_SQUARE);
        return;
    }
    CopyBlock(background, g_backBuffer, at.x, at.y, DIRTY_SQUARE, DIRTY_SQUARE);
}

bool SameSize(const CDibSurface& a, const CDibSurface& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

ComposeKey KeyNow() {
    ComposeKey key;
    std::memset(&key, 0, sizeof key);  // padding too, so that keys compare as bytes
    key.bgIndex = g_bgIndex;
    key.backSection = g_backBuffer.sectionId;
    for (int32_t i = 0; i < IMAGE_COUNT; ++i) {
        key.imageSection[i] = g_images[i].sectionId;
        key.imagePixels[i] = g_images[i].pixelsVersion;
    }
    key.images = g_spriteList.images;
    for (int32_t s = 0; s < SPRITE_SLOTS; ++s) {
        const SpriteSlot& from = g_spriteList.slots[s];
        SpriteSlot& to = key.slots[s];
        to.priority = from.priority;
        to.index = from.index;
        to.next = from.next;
        to.prev = from.prev;
        to.x = from.x;
        to.y = from.y;
        to.frame = from.frame;
    }
    return key;
}

// The game's dirty frames, whose squares and sprites lie inside the pictures,
// go in one pass. The others are restored and drawn step by step, or, from
// the first sprite that the pass left, drawn step by step from there.
bool ComposeDirtyInOnePass() {
    const CDibSurface* background = Picture(g_bgIndex);
    if (!background) return false;
    const int32_t drawn = CopyDirtyFrame(*background);
    if (drawn < 0) return false;
    g_spriteList.dstSurface = &g_backBuffer;
    const SpriteSlot* const sprites[DIRTY_SPRITES] = {g_playerMalletSprite, g_comMalletSprite, g_puckSprite};
    for (int32_t i = drawn; i < DIRTY_SPRITES; ++i)
        if (sprites[i] && sprites[i]->frame != 0) g_spriteList.BlitSprite(*sprites[i]);
    return true;
}

// A dirty composition builds on what the buffer holds, so only a whole one
// that follows a whole one with the same key is known to change nothing.
bool SameAsLastWhole(const ComposeKey& key) {
    return g_drawMode == DRAW_FULL && g_lastKeyValid && g_spriteList.images == g_images &&
           std::memcmp(&key, &g_lastKey, sizeof key) == 0;
}

}  // namespace

int ComposeFrame() {
    if (!g_backBuffer.HasPicture()) return 0;
    // A dirty frame is composed whatever it draws, and the one after it is too.
    const bool whole = g_drawMode == DRAW_FULL;
    if (whole) {
        const ComposeKey key = KeyNow();
        if (SameAsLastWhole(key)) return 1;
        g_lastKey = key;
    }
    if (whole || !ComposeDirtyInOnePass()) {
        RestoreBackground(g_bgIndex);
        g_spriteList.Render(&g_backBuffer);
    }
    g_composedSinceShown = true;
    g_lastKeyValid = whole;
    return 1;
}

int RestoreBackground(int32_t index) {
    if (!g_backBuffer.HasPicture()) return 1;
    // A background that is missing (never loaded, or failed to) shows as black, like none at all.
    const CDibSurface* background = Picture(index);
    if (!background || !background->HasPicture()) {
        ClearBackBuffer();
        return 1;
    }
    if (g_drawMode == DRAW_DIRTY) {
        RestoreSquare(*background, g_prevPlayerMalletPos);
        RestoreSquare(*background, g_prevComMalletPos);
        RestoreSquare(*background, g_prevPuckPos);
    } else if (SameSize(*background, g_backBuffer)) {
        CopyBytes(g_backBuffer.bits, background->bits, g_backBuffer.ByteCount());
    } else {
        ClearBackBuffer();
        CopyBlock(*background, g_backBuffer, 0, 0, g_backBuffer.Width(), g_backBuffer.Height());
    }
    return 1;
}

void CopyBlock(const CDibSurface& source, CDibSurface& destination, int32_t x, int32_t y, int32_t width,
               int32_t height) {
    Span s = {x, y, x, y, width, height};
    if (!ClipSpan(s, source, destination)) return;
    const int32_t left = static_cast<int32_t>(s.dstX);
    const int32_t top = static_cast<int32_t>(s.dstY);
    const uint8_t* from = source.PixelAt(left, top);
    uint8_t* to = destination.PixelAt(left, top);
    const ptrdiff_t fromStep = source.Stride(), toStep = destination.Stride();
    const int32_t rows = static_cast<int32_t>(s.height);
    const size_t rowBytes = static_cast<size_t>(s.width);
    if (rowBytes == DIRTY_SQUARE) {
        CopySquareRows(to, -toStep, from, -fromStep, rows);
        return;
    }
    CopyRows(to, -toStep, from, -fromStep, static_cast<int32_t>(rowBytes), rows);
}

int DrawImageRegion(int32_t index, HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY, int32_t scale) {
    PaletteBracket bracket(&g_palette, hdc);
    RealizePalette(hdc);
    if (CDibSurface* picture = Picture(index)) picture->Blit(hdc, x, y, width, height, srcX, srcY, scale);
    return 1;
}
