// The font backend: what measures and draws the dialogs' texts. The build
// brings one (SDL2_ttf with fontconfig, or none: option VELMORA_FONT_BACKEND);
// a program may install its own, say glyphs from an atlas it ships.
#pragma once

#include "winapi.h"

#include <cstdint>
#include <string>

namespace host {

// The two kinds of face the templates name: Mincho (serif) and Gothic (sans).
enum class FaceKind { MINCHO, GOTHIC };

struct TextFont {
    FaceKind kind = FaceKind::GOTHIC;
    int pixels = 12;  // character height (em) in pixels
    bool bold = false;
};

struct TextSize {
    int width = 0, height = 0;
};

// Pixels to draw into: a window's client screen (with its drawn marks) or a
// composed picture (no marks).
struct Pixels {
    uint32_t* pixels;
    uint8_t* drawn;  // null, or set to 1 under every pixel drawn
    int width, height;
};

// For a backend's Draw: glyphs as a coverage mask of width x height (0 to 255
// a pixel, pixels `step` bytes apart in rows `pitch` bytes apart) put in colour
// 0xRRGGBB with its top-left corner at (x, y), clipped to `clip` and to the
// pixels. Each pixel the mask covers takes the colour in proportion to its
// coverage, rounded, and is marked drawn.
void PutCoverage(const Pixels& into, const uint8_t* coverage, int step, int pitch, int width, int height, int x, int y,
                 uint32_t color, const RECT& clip);

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // Called by OpenDialogFonts, once as the program starts: false, with a
    // message for the user, when the texts cannot be drawn.
    virtual bool Open(std::string* problem) = 0;
    // Called as a control or a caption places its text: width and height in
    // pixels of one line of UTF-8 text (an empty one: the line's height).
    virtual TextSize Measure(const TextFont& font, const std::string& text) = 0;
    // Called as a control or a caption paints: one line of UTF-8 text with its
    // top-left corner at (x, y), in colour 0xRRGGBB, clipped to `clip` and to
    // the pixels.
    virtual void Draw(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
                      const RECT& clip) = 0;
    // Called by host::Reset and at the end of the process: gives back what it opened.
    virtual void Close() = 0;
};

// For a driver that writes a text of its own over the picture (a message of
// the program): one line of UTF-8 text measured or drawn by the backend in use.
TextSize MeasureTextLine(const TextFont& font, const std::string& text);
void DrawTextLine(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
                  const RECT& clip);

// Installs a backend before the first window; null restores the build's own.
// Without one the build's own is used; a build with none measures every text
// as 0 x 0 and draws nothing, and OpenDialogFonts says so.
void SetFontBackend(FontBackend* backend);

}  // namespace host
