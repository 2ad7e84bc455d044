// The sprite list's order and bookkeeping.
#include "gfx/sprite_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Slot numbers in drawing order, checking the back links on the way.
std::vector<int32_t> DrawingOrder(const CSpriteList& list) {
    std::vector<int32_t> order;
    int32_t prev = SLOT_HEAD;
    for (int32_t s = list.slots[SLOT_HEAD].next; s != SLOT_TAIL; s = list.slots[s].next) {
        EXPECT_EQ(list.slots[s].prev, prev);
        if (order.size() > SPRITE_SLOTS) break;
        order.push_back(s);
        prev = s;
    }
    EXPECT_EQ(list.slots[SLOT_TAIL].prev, prev);
    return order;
}

TEST(SpriteList, DrawsInAscendingPriorityNewestFirstAmongEquals) {
    struct Case {
        std::vector<uint8_t> priorities;  // inserted in this order, into slots 2, 3, ...
        std::vector<int32_t> order;       // slots in drawing order
    };
    const Case cases[] = {
        {{}, {}},
        {{80, 80, 15}, {4, 3, 2}},
        {{100, 100, 100}, {4, 3, 2}},
        {{255, 1, 255, 100}, {3, 5, 4, 2}},
        {{80, 80, 15, 100, 100, 100}, {4, 3, 2, 7, 6, 5}},
    };
    for (const Case& c : cases) {
        CSpriteList list;
        for (uint8_t p : c.priorities) list.Insert(p);
        EXPECT_EQ(DrawingOrder(list), c.order);
        EXPECT_EQ(list.slots[SLOT_TAIL].next, 0);
    }
}

TEST(SpriteList, ANewSpriteIsInvisibleAtTheOrigin) {
    CSpriteList list;
    list.slots[2] = {0, 0, 0, 0, 50, 60, 7};  // leftovers of an earlier sprite
    const int32_t s = list.Insert(80);
    ASSERT_EQ(s, 2);
    EXPECT_EQ(list.slots[s].index, 2);
    EXPECT_EQ(list.slots[s].priority, 80);
    EXPECT_EQ(list.slots[s].x, 0);
    EXPECT_EQ(list.slots[s].y, 0);
    EXPECT_EQ(list.slots[s].frame, 0);
}

TEST(SpriteList, AFullListRefusesAndTheLowestFreeSlotIsReused) {
    CSpriteList list;
    for (int32_t expected = 2; expected < SPRITE_SLOTS; ++expected) EXPECT_EQ(list.Insert(50), expected);
    const std::vector<int32_t> full = DrawingOrder(list);
    EXPECT_EQ(list.Insert(10), 0);
    EXPECT_EQ(DrawingOrder(list), full);

    list.Remove(7);
    EXPECT_EQ(list.Insert(60), 7);
    list.Remove(12);
    list.Remove(5);
    list.Remove(9);
    EXPECT_EQ(list.FindFreeSlot(), 5);
    EXPECT_EQ(list.Insert(60), 5);
    EXPECT_EQ(list.Insert(60), 9);
    EXPECT_EQ(list.Insert(60), 12);
    EXPECT_EQ(list.FindFreeSlot(), 0);
}

TEST(SpriteList, RemoveUnlinksAndFrees) {
    CSpriteList list;
    list.Insert(10);  // 2
    list.Insert(20);  // 3
    list.Insert(30);  // 4
    list.Remove(3);
    EXPECT_EQ(DrawingOrder(list), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(list.slots[3].priority, 0);
    EXPECT_EQ(list.slots[3].index, 0);
    list.Remove(2);
    list.Remove(4);
    EXPECT_EQ(list.slots[SLOT_HEAD].next, SLOT_TAIL);
    EXPECT_EQ(list.slots[SLOT_TAIL].prev, SLOT_HEAD);
}

TEST(SpriteList, RemoveAllEmptiesAFullList) {
    CSpriteList list;
    while (list.Insert(static_cast<uint8_t>(1 + list.FindFreeSlot() * 13 % 254)) != 0) {}
    list.RemoveAll();
    EXPECT_EQ(list.slots[SLOT_HEAD].next, SLOT_TAIL);
    EXPECT_EQ(list.slots[SLOT_TAIL].prev, SLOT_HEAD);
    for (int32_t s = 2; s < SPRITE_SLOTS; ++s) EXPECT_EQ(list.slots[s].priority, 0) << s;
    EXPECT_EQ(list.slots[SLOT_TAIL].priority, 255);
}

TEST(SpriteList, PriorityZeroAndBadRemovalsChangeNothing) {
    CSpriteList list;
    list.Insert(40);
    list.Insert(90);
    list.Remove(2);  // slot 2 is now free
    const CSpriteList before = list;

    EXPECT_EQ(list.Insert(0), 0);
    for (int32_t s : {-1, SLOT_HEAD, SLOT_TAIL, 2, SPRITE_SLOTS, 1000}) list.Remove(s);
    for (int32_t s = 0; s < SPRITE_SLOTS; ++s) {
        const SpriteSlot& a = before.slots[s];
        const SpriteSlot& b = list.slots[s];
        EXPECT_EQ(a.priority, b.priority) << s;
        EXPECT_EQ(a.index, b.index) << s;
        EXPECT_EQ(a.next, b.next) << s;
        EXPECT_EQ(a.prev, b.prev) << s;
    }
    EXPECT_EQ(DrawingOrder(list), (std::vector<int32_t>{3}));
}

}  // namespace
