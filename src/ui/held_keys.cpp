#include "ui/held_keys.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr LPARAM PREVIOUSLY_DOWN = 0x40000000;
// Keys pressed since the dialog opened: their repeats are the dialog's own.
bool s_pressedHere[256];
HHOOK s_hook;

LRESULT CALLBACK FilterHeldKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX) {
        const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
        const size_t key = msg.wParam & 0xFF;
        if (msg.message == WM_KEYDOWN) {
            if ((msg.lParam & PREVIOUSLY_DOWN) != 0 && !s_pressedHere[key]) return TRUE;
            s_pressedHere[key] = true;
        } else if (msg.message == WM_KEYUP) {
            s_pressedHere[key] = false;
        }
    }
    return CallNextHookEx(s_hook, code, wParam, lParam);
}

}  // namespace

CHeldKeyGuard::CHeldKeyGuard() {
    std::memset(s_pressedHere, 0, sizeof s_pressedHere);
    m_hook = SetWindowsHookExA(WH_MSGFILTER, FilterHeldKeys, nullptr, GetCurrentThreadId());
    s_hook = m_hook;
}

CHeldKeyGuard::~CHeldKeyGuard() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
    s_hook = nullptr;
}
