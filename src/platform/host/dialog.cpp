// Modal dialogs of the host stand-in.
#include "internal.h"

#include <map>

namespace host::detail {
namespace {

// Runs a modal dialog as a nested message loop: DialogBoxParamA creates the window, passes it
// WM_INITDIALOG and dispatches messages until EndDialog has marked the dialog ended. A map keyed
// by window links them, since DialogWindowProc and EndDialog get just a handle. The driver
// function runs before the loop and again when the queue is empty, and may end the dialog itself.
// An entry outlasts DestroyWindow, so messages sent during destruction still reach the program's
// procedure.
struct Dialog {
    DLGPROC proc = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    int templateId = 0;
};

std::map<Window*, Dialog>& Dialogs() {
    static std::map<Window*, Dialog> d;
    return d;
}

Dialog* DialogOf(Window* w) {
    auto it = Dialogs().find(w);
    return it == Dialogs().end() ? nullptr : &it->second;
}

// A non-zero answer from the program's procedure ends the handling; zero passes the message on to
// the defaults. Messages sent while the window is being created find no entry yet and get the
// defaults too.
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    Dialog* d = DialogOf(w);
    if (d && d->proc && d->proc(hwnd, message, wParam, lParam)) return TRUE;
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// What the system's dialog message handling does with Enter and Escape.
bool TranslateDialogKey(Window* dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.wParam == VK_RETURN) {
        Send(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    }
    if (msg.wParam == VK_ESCAPE) {
        Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    return false;
}

void DefaultDriver(HWND dialog, int templateId) {
    if (templateId != 111) Send(FromHandle(dialog), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace
}  // namespace host::detail

using namespace host::detail;

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    State& s = S();
    const int templateId = IS_INTRESOURCE(templateName) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)) : 0;
    if (!FindResourceA(nullptr, templateName, MAKEINTRESOURCEA(5))) return -1;
    Window* ownerWindow = FromHandle(owner);

    static bool registered = false;
    // The flag outlives the class table, so the table is asked as well: once it has been emptied,
    // the class is registered again.
    if (!registered || !s.classes.count("#32770")) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DialogWindowProc;
        wc.lpszClassName = "#32770";
        RegisterClassExA(&wc);
        registered = true;
    }
    HWND hwnd = CreateWindowExA(0, "#32770", "", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, owner, nullptr, nullptr, nullptr);
    if (!hwnd) return -1;
    Window* w = FromHandle(hwnd);
    Dialogs()[w] = Dialog{proc, false, 0, templateId};
    if (ownerWindow) ownerWindow->enabled = false;

    // Called before the dialog shows, so the procedure can fill its controls first. If it calls
    // EndDialog here, both the driver and the loop are skipped.
    proc(hwnd, WM_INITDIALOG, 0, initParam);
    w->visible = true;
    Invalidate(w);
    Activate(w);

    const host::DialogDriver driver = s.dialogDriver ? s.dialogDriver : host::DialogDriver(DefaultDriver);
    Dialog* d = DialogOf(w);
    if (!d->ended) driver(hwnd, templateId);
    MSG msg;
    while (!DialogOf(w)->ended) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            driver(hwnd, templateId);
            // The driver may just have ended the dialog; without this check the wait could last
            // forever.
            if (DialogOf(w)->ended) break;
            WaitForMessage(INFINITE);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit message was taken from the queue, so it is posted again for the outer loop
            // to end as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (TranslateDialogKey(w, msg)) continue;
        DispatchMessageA(&msg);
    }
    const INT_PTR result = DialogOf(w)->result;
    if (ownerWindow) ownerWindow->enabled = true;
    DestroyWindow(hwnd);
    Dialogs().erase(w);
    if (ownerWindow && !ownerWindow->destroyed) {
        Activate(ownerWindow);
        Invalidate(ownerWindow);
    }
    return result;
}

// Only records the result; the loop in DialogBoxParamA destroys the window after the current
// message returns.
BOOL EndDialog(HWND hwnd, INT_PTR result) {
    Dialog* d = DialogOf(FromHandle(hwnd));
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = FromHandle(dialog);
    if (!w) return nullptr;
    for (Window* c : w->children)
        if (!c->destroyed && c->id == id) return ToHandle(c);
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    Window* w = FromHandle(control);
    return w ? w->id : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control reads as 0, the same as an unchecked one.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}
