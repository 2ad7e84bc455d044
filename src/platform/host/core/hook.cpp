// The thread's message filter hooks, which a modal dialog's loop asks first.
#include "platform/host/core/state.h"

#include <algorithm>

using namespace host::detail;

namespace {

// A hook's handle is its place in the chain, counted from 1.
HHOOK HandleAt(size_t index) { return reinterpret_cast<HHOOK>(index + 1); }

// Calls the hooks from `index` down to the oldest, the newest first.
LRESULT CallFrom(size_t index, int code, WPARAM wParam, LPARAM lParam) {
    const auto& hooks = S().msgFilters;
    if (index >= hooks.size()) return 0;
    return hooks[index](code, wParam, lParam);
}

}  // namespace

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (idHook != WH_MSGFILTER || !proc) return nullptr;
    S().msgFilters.push_back(proc);
    return HandleAt(S().msgFilters.size() - 1);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = S().msgFilters;
    const size_t index = reinterpret_cast<size_t>(hook) - 1;
    if (!hook || index >= hooks.size() || !hooks[index]) return FALSE;
    hooks[index] = nullptr;
    while (!hooks.empty() && !hooks.back()) hooks.pop_back();
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const auto& hooks = S().msgFilters;
    for (size_t index = reinterpret_cast<size_t>(hook) - 1; index-- > 0;)
        if (hooks[index]) return CallFrom(index, code, wParam, lParam);
    return 0;
}

BOOL CallMsgFilterA(LPMSG msg, int code) {
    const auto& hooks = S().msgFilters;
    for (size_t index = hooks.size(); index-- > 0;)
        if (hooks[index]) return CallFrom(index, code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
    return FALSE;
}
