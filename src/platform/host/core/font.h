// Dialog text: the font a template names (the model), and the calls that go
// to the font backend in use.
#pragma once

#include "platform/host/font_backend.h"

#include <string>

namespace host::detail {

using host::FaceKind;
using host::Pixels;
using host::TextFont;
using host::TextSize;

// The font a template's typeface and point size stand for, at 96 dpi.
TextFont FontOfTemplate(const std::string& typeface, int pointSize);

// ---- the backend in use ----------------------------------------------------
TextSize MeasureText(const TextFont& font, const std::string& text);
void DrawText(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
              const RECT& clip);
bool OpenFonts(std::string* problem);
void CloseFonts();

// The backend the build brings (ttf/, web/), in builds that have one.
FontBackend& BuiltInFontBackend();

}  // namespace host::detail
