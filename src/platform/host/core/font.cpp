// The font model: which face and pixel size a dialog template's typeface and
// point size stand for; the glyphs come from the font backend in use.
#include "platform/host/core/font.h"

#include "platform/host/host.h"

#include <algorithm>

namespace host::detail {
namespace {

// Looks for the Japanese or Latin name anywhere in the face, with case, so "MS 明朝" matches and an
// empty name does not.
bool IsMincho(const std::string& face) {
    return face.find("明朝") != std::string::npos || face.find("Mincho") != std::string::npos ||
           face.find("Serif") != std::string::npos || face.find("Times") != std::string::npos;
}

// A build without a font backend: the layout does not depend on the glyphs
// (dialog units come from the model), so dialogs work and show no text.
class NoFonts : public FontBackend {
public:
    bool Open(std::string* problem) override {
        if (problem) *problem = "this build draws no dialog texts (built with VELMORA_FONT_BACKEND=none)";
        return false;
    }
    TextSize Measure(const TextFont&, const std::string&) override { return {}; }
    void Draw(const Pixels&, const TextFont&, const std::string&, int, int, uint32_t, const RECT&) override {}
    void Close() override {}
};

// Handed out by reference so that SetFontBackend can assign through it. Null means no backend was
// set, and Fonts() then falls back to the build's own.
FontBackend*& Installed() {
    static FontBackend* backend = nullptr;
    return backend;
}

// Asked anew on each call, so a change of backend takes effect with the next one. The change
// itself neither opens the new backend nor closes the old.
FontBackend& Fonts() {
    if (FontBackend* installed = Installed()) return *installed;
#if HOST_FONT_BUILT_IN
    return BuiltInFontBackend();
#else
    static NoFonts* none = new NoFonts;  // outlives the game's globals
    return *none;
#endif
}

// Blends each 8-bit channel by alpha from 0 (all paper) to 255 (all ink); the 127 rounds to the
// nearest value. Ink 200 over paper 100 at alpha 129 gives (25800 + 12600 + 127) / 255 = 151. The
// result's top byte is zero.
uint32_t Mix(uint32_t ink, uint32_t paper, unsigned alpha) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const unsigned a = (ink >> shift) & 0xFF, b = (paper >> shift) & 0xFF;
        out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

TextFont FontOfTemplate(const std::string& typeface, int pointSize) {
    TextFont font;
    font.kind = IsMincho(typeface) ? FaceKind::MINCHO : FaceKind::GOTHIC;
    // A point is 1/72 inch, and the 36 rounds to the nearest pixel: 11 points give (1056 + 36) /
    // 72 = 15. A size of zero or less still gives one pixel.
    font.pixels = std::max(1, (pointSize * 96 + 36) / 72);
    return font;
}

TextSize MeasureText(const TextFont& font, const std::string& text) { return Fonts().Measure(font, text); }

void DrawText(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
              const RECT& clip) {
    Fonts().Draw(into, font, text, x, y, color, clip);
}

bool OpenFonts(std::string* problem) { return Fonts().Open(problem); }

void CloseFonts() { Fonts().Close(); }

}  // namespace host::detail

namespace host {

bool OpenDialogFonts(std::string* problem) { return detail::OpenFonts(problem); }

// Keeps only the pointer, so the backend must outlive its use here; null brings back the build's
// own.
void SetFontBackend(FontBackend* backend) { detail::Installed() = backend; }

TextSize MeasureTextLine(const TextFont& font, const std::string& text) { return detail::MeasureText(font, text); }

void DrawTextLine(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
                  const RECT& clip) {
    detail::DrawText(into, font, text, x, y, color, clip);
}

// In the coverage, step is the distance in bytes between neighbouring pixels and pitch that
// between rows; x and y place its top left corner in the target.
void PutCoverage(const Pixels& into, const uint8_t* coverage, int step, int pitch, int width, int height, int x, int y,
                 uint32_t color, const RECT& clip) {
    // Starting at the largest of the three edges keeps px - x and py - y from going negative: with
    // x = -3 and a clip from 0, the first column read is 3. If nothing overlaps, the loops do not
    // run.
    const int left = std::max<int>({0, static_cast<int>(clip.left), x});
    const int top = std::max<int>({0, static_cast<int>(clip.top), y});
    const int right = std::min<int>({into.width, static_cast<int>(clip.right), x + width});
    const int bottom = std::min<int>({into.height, static_cast<int>(clip.bottom), y + height});
    for (int py = top; py < bottom; ++py) {
        const uint8_t* row = coverage + static_cast<size_t>(py - y) * pitch;
        for (int px = left; px < right; ++px) {
            const unsigned alpha = row[static_cast<size_t>(px - x) * step];
            // Untouched pixels must also stay unmarked in drawn.
            if (alpha == 0) continue;
            const size_t at = static_cast<size_t>(py) * into.width + px;
            into.pixels[at] = detail::Mix(color, into.pixels[at], alpha);
            if (into.drawn) into.drawn[at] = 1;
        }
    }
}

}  // namespace host
