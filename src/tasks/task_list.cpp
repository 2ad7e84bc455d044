#include "tasks/task_list.h"

#include "tasks/priority_chain.h"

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
    slots[n].index = n;
    slots[n].callback = callback;
    LinkByPriority(slots, n, priority);
    return n;
}

int32_t CTaskList::Remove(int32_t index) {
    slots[index].priority = 0;
    slots[index].index = 0;
    Unlink(slots, index);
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

void ResetTaskList() {
    g_taskList = CTaskList();
    g_curTask = nullptr;
}
