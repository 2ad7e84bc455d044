/*
 * Checks the task list's order, removal and capacity by running passes with small procs that log
 * which task ran. A test adds tasks through Tagged, which stores a tag in the new slot. RunOnce
 * then makes one pass, in which the procs read that tag through g_curTask and append it to g_ran.
 * Procs that change the list mid-pass reach it through g_list, so a test must set that before
 * running.
 */
#include "tasks/task_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each task records its tag when run; tags live in work[0].
std::vector<int> g_ran;
CTaskList* g_list;

int32_t Record() {
    g_ran.push_back(g_curTask->work[0]);
    return 1;
}

// The 0 result takes the task off the list after this run, while Record's 1 keeps it for the next
// pass.
int32_t RecordOnce() {
    g_ran.push_back(g_curTask->work[0]);
    return 0;
}

int32_t Tagged(CTaskList& list, uint8_t priority, int tag, TaskProc proc = Record) {
    const int32_t n = list.Add(priority, proc);
    // Add returns 0 when the list is full, so no tag is written then.
    if (n) list.slots[n].work[0] = tag;
    return n;
}

std::vector<int> RunOnce(CTaskList& list) {
    g_ran.clear();
    EXPECT_EQ(list.RunAll(), 1);
    return g_ran;
}

// The chain from the head: every slot once, prev mirroring next, priorities ascending.
void ExpectConsistent(const CTaskList& list) {
    int at = list.slots[TASK_HEAD].next, before = TASK_HEAD, seen = 0;
    while (at != TASK_TAIL) {
        // Bounds the walk, so a chain that loops back on itself fails here instead of hanging the
        // test.
        ASSERT_LT(++seen, TASK_SLOTS);
        EXPECT_EQ(list.slots[at].prev, before);
        EXPECT_NE(list.slots[at].priority, 0);
        EXPECT_GE(list.slots[at].priority, list.slots[before].priority);
        before = at;
        at = list.slots[at].next;
    }
    EXPECT_EQ(list.slots[TASK_TAIL].prev, before);
}

TEST(TaskList, EmptyListRunsNothing) {
    CTaskList list;
    EXPECT_TRUE(RunOnce(list).empty());
    EXPECT_EQ(list.FindFree(), 2);
}

// With priorities 20, 10, 20 the 10 (tag 1) runs first, then the later 20 (tag 2) ahead of the
// earlier one (tag 0).
TEST(TaskList, RunsByPriorityNewestFirstAmongEquals) {
    struct Case {
        std::vector<int> priorities;  // added in this order, tagged 0, 1, 2 ...
        std::vector<int> order;       // tags in run order
    };
    const Case cases[] = {
        {{20, 10, 20}, {1, 2, 0}},
        {{255, 1, 128}, {1, 2, 0}},
        {{10, 20, 20, 20, 20, 20, 40}, {0, 5, 4, 3, 2, 1, 6}},  // a match: rally, panel, buttons 0..3, pause
    };
    for (const Case& c : cases) {
        CTaskList list;
        for (size_t i = 0; i < c.priorities.size(); ++i) Tagged(list, static_cast<uint8_t>(c.priorities[i]), int(i));
        EXPECT_EQ(RunOnce(list), c.order);
        ExpectConsistent(list);
    }
}

TEST(TaskList, TaskReturningZeroIsRemovedAndPassContinues) {
    CTaskList list;
    Tagged(list, 10, 1);
    const int32_t once = Tagged(list, 20, 2, RecordOnce);
    Tagged(list, 30, 3);
    EXPECT_EQ(RunOnce(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RunOnce(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.slots[once].priority, 0);
    EXPECT_EQ(list.FindFree(), once);  // the freed slot is the lowest free one
    ExpectConsistent(list);
}

int32_t g_addPriority;
int32_t AddsAnother() {
    g_ran.push_back(g_curTask->work[0]);
    // Kept and put back after Add, so g_curTask names the running task again when the proc
    // returns.
    TaskSlot* running = g_curTask;
    const int32_t n = g_list->Add(static_cast<uint8_t>(g_addPriority), Record);
    g_list->slots[n].work[0] = 99;
    g_curTask = running;
    return 0;
}

// A runner at 40 adding another 40 puts it ahead of itself, where the pass has already been, so 99
// waits for the second pass. The runner returns 0 and is gone by then.
TEST(TaskList, TaskAddedDuringPassRunsThisPassOnlyIfBehindInPriority) {
    struct Case {
        int runner, added;
        std::vector<int> firstPass, secondPass;
    };
    const Case cases[] = {
        {10, 40, {1, 99}, {99}},
        {40, 40, {1}, {99}},
        {40, 10, {1}, {99}},
    };
    for (const Case& c : cases) {
        CTaskList list;
        g_list = &list;
        g_addPriority = c.added;
        Tagged(list, static_cast<uint8_t>(c.runner), 1, AddsAnother);
        EXPECT_EQ(RunOnce(list), c.firstPass) << c.runner << " adds " << c.added;
        EXPECT_EQ(RunOnce(list), c.secondPass);
    }
}

int32_t g_victim;
int32_t RemovesVictim() {
    g_ran.push_back(g_curTask->work[0]);
    g_list->Remove(g_victim);
    return 1;
}

TEST(TaskList, TaskRemovedBeforeItsTurnDoesNotRun) {
    CTaskList list;
    g_list = &list;
    Tagged(list, 10, 1, RemovesVictim);
    g_victim = Tagged(list, 20, 2);
    Tagged(list, 30, 3);
    EXPECT_EQ(RunOnce(list), (std::vector<int>{1, 3}));
}

TEST(TaskList, FullListRefusesAndClearEmptiesIt) {
    CTaskList list;
    // Usable slots start at 2 and fill in order. Priorities begin at 1 because 0 marks a free
    // slot.
    for (int i = 0; i < 48; ++i) EXPECT_EQ(Tagged(list, static_cast<uint8_t>(1 + i % 200), i), i + 2);
    EXPECT_EQ(list.Add(5, Record), 0);
    ExpectConsistent(list);
    EXPECT_EQ(RunOnce(list).size(), 48u);

    list.Clear();
    EXPECT_EQ(list.slots[TASK_HEAD].next, TASK_TAIL);
    EXPECT_EQ(list.slots[TASK_TAIL].prev, TASK_HEAD);
    EXPECT_EQ(list.FindFree(), 2);
    for (int i = 2; i < TASK_SLOTS; ++i) EXPECT_EQ(list.slots[i].priority, 0);
    EXPECT_TRUE(RunOnce(list).empty());
}

}  // namespace
