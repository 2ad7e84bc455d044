// What the test driver does on its own: without a dialog driver a modal
// dialog that runs a timer of its own is left to end by it, as the splash
// does, and any other is answered with IDOK at once.
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int TEMPLATE_ID = 900;
constexpr UINT_PTR TIMER_ID = 1;
constexpr UINT TIMEOUT_MS = 250;
constexpr INT_PTR ENDED_BY_TIMER = 7;

// A classic template with no controls, no menu, class or title, 100 x 50 units.
std::vector<uint8_t> EmptyTemplate() {
    std::vector<uint8_t> t(24, 0);
    const DWORD style = WS_POPUP | WS_VISIBLE;
    for (int i = 0; i < 4; ++i) t[i] = static_cast<uint8_t>(style >> (8 * i));
    t[14] = 100;  // cx
    t[16] = 50;   // cy
    return t;
}

// WM_INITDIALOG's lParam says whether the dialog starts a timer.
INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (lParam) SetTimer(dialog, TIMER_ID, TIMEOUT_MS, nullptr);
        return TRUE;
    case WM_TIMER:
        KillTimer(dialog, TIMER_ID);
        EndDialog(dialog, ENDED_BY_TIMER);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(TestDriver, WithoutADialogDriverATimedDialogEndsByItsTimerAndAnyOtherWithOk) {
    const struct {
        const char* name;
        bool timer;
        INT_PTR result;
        DWORD lasted;
    } cases[] = {
        {"a dialog with a timer of its own", true, ENDED_BY_TIMER, TIMEOUT_MS},
        {"a dialog without one", false, IDOK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::Reset();
        host::SetTimeLimit(10000);
        host::SetResource("#5", TEMPLATE_ID, EmptyTemplate());
        const DWORD start = host::Now();
        EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(TEMPLATE_ID), nullptr, Proc, c.timer), c.result);
        EXPECT_EQ(host::Now() - start, c.lasted);
        EXPECT_FALSE(host::TimedOut());
    }
    host::Reset();
}

}  // namespace
