// Keys held down from before a modal dialog of the game opened.
#pragma once

#include "platform/win32.h"

// For the life of one modal dialog: a key that was already down when it
// opened keeps repeating, each repeat with the previous-state bit set; such
// repeats do not act in the dialog (held Escape in a match would reach the
// menu as EXIT). A fresh press of the key acts, and so do its own repeats.
class CHeldKeyGuard {
public:
    CHeldKeyGuard();
    ~CHeldKeyGuard();
    CHeldKeyGuard(const CHeldKeyGuard&) = delete;
    CHeldKeyGuard& operator=(const CHeldKeyGuard&) = delete;

private:
    HHOOK m_hook;
};
