// The sprite list: 20 slots, two sentinels and 18 sprites, chained in drawing order.
#pragma once

#include <cstdint>

class CDibSurface;

constexpr int32_t SPRITE_SLOTS = 20;
constexpr int32_t SLOT_HEAD = 0;
constexpr int32_t SLOT_TAIL = 1;
constexpr int32_t FIRST_SPRITE_SLOT = 2;

struct SpriteSlot {
    uint8_t priority;  // drawing order key; 0 marks a free slot
    int32_t index;     // the slot's own number while in use, 0 when free
    int32_t next;      // 0 only at the tail
    int32_t prev;
    int32_t x;
    int32_t y;
    int32_t frame;  // 1..23, 0 = not drawn

    friend bool operator==(const SpriteSlot&, const SpriteSlot&) = default;
};

class CSpriteList {
public:
    CSpriteList();

    int32_t FindFreeSlot() const;
    int32_t Insert(uint8_t priority);
    // Insert, then place the new sprite and give it its frame. When the list
    // is full the values land in the head sentinel, which is never drawn.
    SpriteSlot* InsertAt(uint8_t priority, int32_t x, int32_t y, int32_t frame);
    void Remove(int32_t slotNumber);
    void RemoveAll();
    int32_t Render(CDibSurface* destination);
    void BlitSprite(const SpriteSlot& slot);

    CDibSurface* images;
    SpriteSlot slots[SPRITE_SLOTS];
    // The surface of the drawing pass under way.
    CDibSurface* dstSurface;
};

extern CSpriteList g_spriteList;

// Returns this module's globals to their values at program start.
void ResetSpriteList();
