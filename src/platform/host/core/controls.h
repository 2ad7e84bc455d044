// Buttons and static texts: their behaviour and their painting in the classic
// three-dimensional look: grey faces, raised push buttons, sunken round radio
// buttons, etched group boxes, static texts, the focus mark. The test driver
// and the SDL driver show the same pixels.
#pragma once

#include "platform/host/core/font.h"
#include "platform/host/core/window.h"

namespace host::detail {

// The font a control's text is drawn in: its dialog template's.
TextFont FontOf(const Window* w);

// BS_PUSHBUTTON, BS_AUTORADIOBUTTON, ... of a button's style.
DWORD ButtonType(const Window* w);
// True for a control of the BUTTON class.
bool IsButton(const Window* w);
// A push or default push button; false for null.
bool IsPushButton(const Window* w);
bool IsAutoRadio(const Window* w);
// The button that holds the mouse between a press and its release.
Window*& Captured();
bool Contains(const RECT& r, int x, int y);
// What releasing the mouse on a button does: an auto radio button takes the
// check mark of its group, and the parent is told BN_CLICKED.
void Clicked(Window* button);

// The procedure of every button control, in a dialog or made on its own.
LRESULT CALLBACK DialogButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of every STATIC control.
LRESULT CALLBACK StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Called on WM_ERASEBKGND of a dialog: its client area in the face colour.
void PaintDialogFace(Window* dialog);
// Called on WM_PAINT of a push, default push, auto radio button or group box.
void PaintButton(Window* button);

// The push button that Enter would press shows the thick default frame: the
// focused push button, or the dialog's default one while no push button has
// the focus.
bool LooksDefault(const Window* button);

}  // namespace host::detail
