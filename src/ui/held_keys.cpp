#include "ui/held_keys.h"

#include "platform/helpers.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr LPARAM PREVIOUSLY_DOWN = 0x40000000;
// Keys pressed since the dialog opened: their repeats are the dialog's own.
bool s_pressedHere[256];
HHOOK s_hook;

constexpr LPARAM ALT_HELD = 0x20000000;

bool SwitchesFullscreen(const MSG& msg) {
    return (msg.message == WM_KEYDOWN && msg.wParam == VK_F11) ||
           (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_RETURN && (msg.lParam & ALT_HELD) != 0);
}

// The main window switches as if the key were its own, the dialog on top
// (the active window) places itself on the picture again.
void SwitchFullscreen(const MSG& msg) {
    HWND dialog = GetActiveWindow();
    if (g_hWnd) SendMessageA(g_hWnd, msg.message, msg.wParam, msg.lParam);
    if (dialog && dialog != g_hWnd) SendMessageA(dialog, WM_PICTURE_MOVED, 0, 0);
}

LRESULT CALLBACK FilterHeldKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX) {
        const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
        const size_t key = msg.wParam & 0xFF;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if ((msg.lParam & PREVIOUSLY_DOWN) != 0 && !s_pressedHere[key]) return TRUE;
            s_pressedHere[key] = true;
            if (SwitchesFullscreen(msg)) {
                // Held, it switches once; Alt+Enter is no press of the default button.
                if ((msg.lParam & PREVIOUSLY_DOWN) == 0) SwitchFullscreen(msg);
                return TRUE;
            }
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
