// The keys of the game's modal dialogs: keys held down from before one
// opened, and the fullscreen switch.
#pragma once

#include "platform/win32.h"

// Sent to an open dialog of the game when the fullscreen switch moved the
// picture under it: the dialog takes its place on the picture again.
constexpr UINT WM_PICTURE_MOVED = WM_USER + 0x100;

// For the life of one modal dialog: a key that was already down when it
// opened keeps repeating, each repeat with the previous-state bit set; such
// repeats do not act in the dialog (held Escape in a match would reach the
// menu as EXIT). A fresh press of the key acts, and so do its own repeats.
// F11 and Alt+Enter switch fullscreen as over the main window, once a press:
// the main window takes them, and the dialog gets WM_PICTURE_MOVED.
class CHeldKeyGuard {
public:
    CHeldKeyGuard();
    ~CHeldKeyGuard();
    CHeldKeyGuard(const CHeldKeyGuard&) = delete;
    CHeldKeyGuard& operator=(const CHeldKeyGuard&) = delete;

private:
    HHOOK m_hook;
};
