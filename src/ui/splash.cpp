#include "ui/splash.h"

#include "gfx/scene.h"
#include "gfx/surface.h"
#include "platform/helpers.h"
#include "ui/held_keys.h"

#include <algorithm>

int32_t g_splashTimeout;

void ResetSplash() {
    g_splashImage.Release();
    g_splashPalette.Delete();
    g_splashPalette.savedPalette = nullptr;
    g_splashTimeout = 0;
}

namespace {

INT_PTR Close(HWND dialog) {
    KillTimer(dialog, SPLASH_TIMER_ID);
    EndDialog(dialog, 0);
    return TRUE;
}

// The outer size becomes the picture's at the window's scale; the centred
// top-left corner stays.
void FitToPicture(HWND dialog) {
    SetWindowPos(dialog, nullptr, 0, 0, g_splashImage.Width() * g_displayScale, g_splashImage.Height() * g_displayScale,
                 SWP_NOZORDER | SWP_NOMOVE);
}

// After the fullscreen switch: in the middle of the main window's picture.
void CentreOnThePicture(HWND dialog) {
    POINT picture = {std::max<LONG>(g_displayOrigin.x, 0), std::max<LONG>(g_displayOrigin.y, 0)};
    RECT r;
    if (!g_hWnd || !ClientToScreen(g_hWnd, &picture) || !GetWindowRect(dialog, &r)) return;
    const LONG x = picture.x + (BACK_BUFFER_WIDTH * g_displayScale - (r.right - r.left)) / 2;
    const LONG y = picture.y + (BACK_BUFFER_HEIGHT * g_displayScale - (r.bottom - r.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void DrawPicture(HDC hdc) {
    g_splashPalette.Select(hdc);
    RealizePalette(hdc);  // also when there is no palette to select
    g_splashImage.Blit(hdc, 0, 0, 0, 0, 0, 0, g_displayScale);
    g_splashPalette.Restore(hdc);
}

}  // namespace

INT_PTR ShowSplash(HWND owner, LPCSTR type, int32_t id) {
    WindowDC reference(owner);
    // Each picture builds a fresh palette from its own colour table.
    g_splashPalette.Delete();
    g_splashImage.LoadFromResource(reference.Get(), type, MAKEINTRESOURCEA(id & 0xFFFF), &g_splashPalette);
    g_splashTimeout = SPLASH_TIMEOUT_MS;
    const CHeldKeyGuard heldKeys;
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SPLASH), owner, SplashDlgProc, 0);
}

INT_PTR CALLBACK SplashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        FitToPicture(dialog);
        SetTimer(dialog, SPLASH_TIMER_ID, static_cast<UINT>(g_splashTimeout), nullptr);
        return TRUE;
    case WM_DRAWITEM:
        DrawPicture(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hDC);
        return FALSE;
    case WM_PICTURE_MOVED:
        FitToPicture(dialog);
        CentreOnThePicture(dialog);
        InvalidateRect(dialog, nullptr, TRUE);
        return TRUE;
    case WM_COMMAND:
        // Only the picture's own button: Escape's cancel command does not close it.
        return LOWORD(wParam) == IDC_SPLASH_PICTURE ? Close(dialog) : FALSE;
    case WM_TIMER:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return Close(dialog);
    default:
        return FALSE;
    }
}
