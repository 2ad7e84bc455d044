// Dialog text: the font a template names (the model), and the backend that
// measures and draws its glyphs into a window's recorded 24-bit screen.
#pragma once

#include "platform/host/winapi.h"

#include <cstdint>

#include <string>

namespace host::detail {

// The two kinds of face the templates name: Mincho (serif) and Gothic (sans).
enum class FaceKind { MINCHO, GOTHIC };

struct TextFont {
    FaceKind kind = FaceKind::GOTHIC;
    int pixels = 12;  // character height (em) in pixels
    bool bold = false;
};

// The font a template's typeface and point size stand for, at 96 dpi.
TextFont FontOfTemplate(const std::string& typeface, int pointSize);

struct TextSize {
    int width = 0, height = 0;
};

// ---- the backend ---------------------------------------------------------------

// Width and height in pixels of one line of UTF-8 text; 0 x 0 without a font.
TextSize MeasureText(const TextFont& font, const std::string& text);

// Pixels to draw into: a window's client screen (with its drawn marks) or a
// composed picture (no marks).
struct Pixels {
    uint32_t* pixels;
    uint8_t* drawn;
    int width, height;
};

// Draws one line of UTF-8 text with its top-left corner at (x, y), in colour
// 0xRRGGBB, clipped to `clip`.
void DrawText(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
              const RECT& clip);

// Opens the font of each kind once; false with a message naming the Debian
// package to install when no Japanese font can be found or opened.
bool OpenFonts(std::string* problem);

// Closes every font opened so far (host::Reset and the end of the process).
void CloseFonts();

}  // namespace host::detail
