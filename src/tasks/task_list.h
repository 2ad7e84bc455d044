// The per-frame task list: 50 slots, two sentinels and 48 tasks, chained in
// ascending priority.
#pragma once

#include <cstdint>

typedef int32_t (*TaskProc)();

constexpr int32_t TASK_SLOTS = 50;
constexpr int32_t TASK_HEAD = 0;
constexpr int32_t TASK_TAIL = 1;

struct TaskSlot {
    uint8_t priority;  // run order key; 0 marks a free slot
    int32_t index;
    int32_t next;
    int32_t prev;
    TaskProc callback;
    int32_t work[3];  // owned by the task

    friend bool operator==(const TaskSlot&, const TaskSlot&) = default;
};

class CTaskList {
public:
    CTaskList();

    int32_t FindFree() const;
    int32_t Add(uint8_t priority, TaskProc callback);
    int32_t Remove(int32_t index);
    void Clear();
    int32_t RunAll();

    TaskSlot slots[TASK_SLOTS];
};

extern CTaskList g_taskList;
// The slot whose callback is running.
extern TaskSlot* g_curTask;

// Returns this module's globals to their values at program start.
void ResetTaskList();
