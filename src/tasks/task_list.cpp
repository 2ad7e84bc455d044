#include "tasks/task_list.h"

TaskSlot* g_curTask;

CTaskList::CTaskList() {
    for (TaskSlot& slot : slots) slot.priority = 0;
    slots[TASK_HEAD].index = TASK_HEAD;
    slots[TASK_HEAD].next = TASK_TAIL;
    slots[TASK_HEAD].prev = 0;
    slots[TASK_TAIL].index = TASK_TAIL;
    slots[TASK_TAIL].next = 0;
    slots[TASK_TAIL].prev = 0;
    slots[TASK_TAIL].priority = 255;
}

int32_t CTaskList::FindFree() const {
    for (int32_t i = 2; i < TASK_SLOTS; ++i)
        if (slots[i].priority == 0) return i;
    return 0;
}

int32_t CTaskList::Add(uint8_t priority, TaskProc callback) {
    const int32_t n = FindFree();
    if (n == 0) return 0;
    TaskSlot& added = slots[n];
    added.index = n;
    added.callback = callback;

    // The tail's 255 stops every walk; equal priorities go behind the new task.
    TaskSlot* before = &slots[TASK_HEAD];
    TaskSlot* at = &slots[before->next];
    while (at->priority < priority) {
        before = at;
        at = &slots[at->next];
    }
    added.next = before->next;
    added.prev = before->index;
    before->next = n;
    at->prev = n;
    added.priority = priority;  // last: the slot counts as used once linked
    return n;
}

// Leaves the slot's own links, so a walk standing on it can step on.
int32_t CTaskList::Remove(int32_t index) {
    TaskSlot& removed = slots[index];
    removed.priority = 0;
    removed.index = 0;
    slots[removed.prev].next = removed.next;
    slots[removed.next].prev = removed.prev;
    return index;
}

void CTaskList::Clear() {
    for (int32_t i = 2; i < TASK_SLOTS; ++i)
        if (slots[i].priority != 0) Remove(i);
}

int32_t CTaskList::RunAll() {
    g_curTask = &slots[slots[TASK_HEAD].next];
    while (g_curTask->next != 0) {
        if (g_curTask->callback() == 0) Remove(g_curTask->index);
        g_curTask = &slots[g_curTask->next];
    }
    return 1;
}
