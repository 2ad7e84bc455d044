// The chain shared by the task list and the sprite list: fixed slots, slot 0
// the head sentinel and slot 1 the tail sentinel (priority 255), linked in
// ascending priority. A slot has `priority`, `index`, `next` and `prev`.
#pragma once

#include <cstdint>

// Links slot n in front of the first slot whose priority is equal or higher,
// so that among equal priorities the newest comes first. The priority is set
// last: it is also the slot's in-use mark.
template <class Slot>
void LinkByPriority(Slot* slots, int32_t n, uint8_t priority) {
    Slot* before = &slots[0];
    Slot* at = &slots[before->next];
    while (at->priority < priority) {  // the tail's 255 stops every walk
        before = at;
        at = &slots[at->next];
    }
    slots[n].next = before->next;
    slots[n].prev = before->index;
    before->next = n;
    at->prev = n;
    slots[n].priority = priority;
}

// Joins slot n's neighbours to each other; n keeps its own links, so a walk
// that stands on it can still step on.
template <class Slot>
void Unlink(Slot* slots, int32_t n) {
    slots[slots[n].prev].next = slots[n].next;
    slots[slots[n].next].prev = slots[n].prev;
}
