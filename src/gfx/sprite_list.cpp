#include "gfx/sprite_list.h"

#include "gfx/frames.h"
#include "gfx/row_copy.h"
#include "gfx/scene.h"
#include "gfx/span.h"
#include "gfx/surface.h"
#include "tasks/priority_chain.h"

#include <cstddef>
#include <initializer_list>

CSpriteList::CSpriteList() : images(nullptr), slots{}, dstSurface(nullptr) {
    slots[SLOT_HEAD].index = SLOT_HEAD;
    slots[SLOT_HEAD].next = SLOT_TAIL;
    slots[SLOT_HEAD].prev = SLOT_HEAD;
    slots[SLOT_TAIL].priority = 255;
    slots[SLOT_TAIL].index = SLOT_TAIL;
    slots[SLOT_TAIL].next = 0;
    slots[SLOT_TAIL].prev = SLOT_HEAD;
}

int32_t CSpriteList::FindFreeSlot() const {
    for (int32_t s = FIRST_SPRITE_SLOT; s < SPRITE_SLOTS; ++s)
        if (slots[s].priority == 0) return s;
    return 0;
}

int32_t CSpriteList::Insert(uint8_t priority) {
    // The priority doubles as the in-use mark, so 0 cannot be linked.
    if (priority == 0) return 0;
    const int32_t s = FindFreeSlot();
    if (s == 0) return 0;
    SpriteSlot& added = slots[s];
    added.index = s;
    added.x = 0;
    added.y = 0;
    added.frame = 0;

    LinkByPriority(slots, s, priority);
    return s;
}

SpriteSlot* CSpriteList::InsertAt(uint8_t priority, int32_t x, int32_t y, int32_t frame) {
    SpriteSlot* sprite = &slots[Insert(priority)];
    sprite->x = x;
    sprite->y = y;
    sprite->frame = frame;
    return sprite;
}

void CSpriteList::Remove(int32_t s) {
    if (s < FIRST_SPRITE_SLOT || s >= SPRITE_SLOTS || slots[s].priority == 0) return;
    SpriteSlot& removed = slots[s];
    Unlink(slots, s);
    removed.priority = 0;
    removed.index = 0;
}

void CSpriteList::RemoveAll() {
    for (int32_t s = FIRST_SPRITE_SLOT; s < SPRITE_SLOTS; ++s)
        if (slots[s].priority != 0) Remove(s);
}

namespace {

// A sprite frame placed on a surface and cut to it, worked out once per sprite.
// Rows run in display order: `from` and `to` are the top visible row, the
// steps go one row down.
struct PlacedSprite {
    const uint8_t* from;
    uint8_t* to;
    ptrdiff_t srcStep;
    ptrdiff_t dstStep;
    int32_t width;
    int32_t height;
    uint8_t key;
    // Bytes from the start of every row, of both pictures, inside them.
    ptrdiff_t room;
};

// From p to the end of the picture: rows run down toward the start of the
// bits, so the top row of a sprite has the least room after it.
ptrdiff_t RoomAfter(const CDibSurface& surface, const uint8_t* p) { return surface.bits + surface.ByteCount() - p; }

bool PlaceSprite(const CDibSurface* images, const SpriteSlot& slot, const CDibSurface& destination,
                 PlacedSprite& placed) {
    if (slot.frame < 1 || slot.frame > FRAME_COUNT) return false;
    const FrameDef& f = FRAME_DEFS[slot.frame];
    const CDibSurface& sheet = images[f.image];
    if (!sheet.HasPicture()) return false;
    Span s = {f.x, f.y, slot.x, slot.y, f.width, f.height};
    if (!ClipSpan(s, sheet, destination)) return false;
    placed.from = sheet.PixelAt(static_cast<int32_t>(s.srcX), static_cast<int32_t>(s.srcY));
    placed.to = destination.PixelAt(static_cast<int32_t>(s.dstX), static_cast<int32_t>(s.dstY));
    placed.srcStep = -static_cast<ptrdiff_t>(sheet.Stride());
    placed.dstStep = -static_cast<ptrdiff_t>(destination.Stride());
    placed.width = static_cast<int32_t>(s.width);
    placed.height = static_cast<int32_t>(s.height);
    placed.key = *sheet.PixelAt(0, 0);
    const ptrdiff_t srcRoom = RoomAfter(sheet, placed.from), dstRoom = RoomAfter(destination, placed.to);
    placed.room = srcRoom < dstRoom ? srcRoom : dstRoom;
    return true;
}

void DrawRows(const PlacedSprite& p) {
    CopyKeyedRows(p.to, p.dstStep, p.from, p.srcStep, p.width, p.height, p.key, p.room);
}

}  // namespace

int32_t CSpriteList::Render(CDibSurface* destination) {
    if (!images) return 0;
    dstSurface = destination;
    if (g_drawMode == DRAW_DIRTY) {
        for (SpriteSlot* sprite : {g_playerMalletSprite, g_comMalletSprite, g_puckSprite})
            if (sprite && sprite->frame != 0) BlitSprite(*sprite);
        return 1;
    }
    for (int32_t s = slots[SLOT_HEAD].next; slots[s].next != 0; s = slots[s].next)
        if (slots[s].frame != 0) BlitSprite(slots[s]);
    return 1;
}

void CSpriteList::BlitSprite(const SpriteSlot& slot) {
    if (slot.frame < 1 || slot.frame > FRAME_COUNT) return;
    PlacedSprite placed;
    if (!PlaceSprite(images, slot, *dstSurface, placed)) return;
    DrawRows(placed);
}

void ResetSpriteList() { g_spriteList = CSpriteList(); }
