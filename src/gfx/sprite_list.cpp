#include "gfx/sprite_list.h"

#include "tasks/priority_chain.h"

CSpriteList::CSpriteList()
    : images(nullptr), slots{}, srcPicture(nullptr), dstSurface(nullptr), srcStride(0), dstStride(0), colorKey(0) {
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
