// Painting of dialog frames and controls in the classic three-dimensional
// look: grey faces, raised push buttons, sunken round radio buttons, etched
// group boxes, static texts, the focus mark. The test driver and the SDL
// driver show the same pixels.
#pragma once

#include "internal.h"

#include <vector>

namespace host::detail {

// Called on WM_ERASEBKGND of a dialog: its client area in the face colour.
void PaintDialogFace(Window* dialog);
// Called on WM_PAINT of a push, default push, auto radio button or group box.
void PaintButton(Window* button);
// The procedure of every STATIC control.
LRESULT CALLBACK StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The push button that Enter would press shows the thick default frame: the
// focused push button, or the dialog's default one while no push button has
// the focus.
bool LooksDefault(const Window* button);

// The window as the user sees it: its frame and caption when `withFrame`,
// its client pixels, then what its children drew, from the bottom of the Z
// order (the last control of a template) to the top (the first).
void ComposeWindow(const Window* w, bool withFrame, std::vector<uint32_t>* pixels, int* width, int* height);

}  // namespace host::detail
