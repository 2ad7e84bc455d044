#include "gfx/sprite_list.h"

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

    SpriteSlot* before = &slots[SLOT_HEAD];
    SpriteSlot* at = &slots[before->next];
    while (at->priority < priority) {
        before = at;
        at = &slots[at->next];
    }
    added.next = before->next;
    added.prev = before->index;
    before->next = s;
    at->prev = s;
    added.priority = priority;
    return s;
}

void CSpriteList::Remove(int32_t s) {
    if (s < FIRST_SPRITE_SLOT || s >= SPRITE_SLOTS || slots[s].priority == 0) return;
    SpriteSlot& removed = slots[s];
    slots[removed.prev].next = removed.next;
    slots[removed.next].prev = removed.prev;
    removed.priority = 0;
    removed.index = 0;
}

void CSpriteList::RemoveAll() {
    for (int32_t s = FIRST_SPRITE_SLOT; s < SPRITE_SLOTS; ++s)
        if (slots[s].priority != 0) Remove(s);
}
