// The font model: which face and pixel size a dialog template's typeface and
// point size stand for. The glyphs come from the font backend.
#include "platform/host/core/font.h"

#include "platform/host/host.h"

#include <algorithm>

namespace host::detail {
namespace {

bool IsMincho(const std::string& face) {
    return face.find("明朝") != std::string::npos || face.find("Mincho") != std::string::npos ||
           face.find("Serif") != std::string::npos || face.find("Times") != std::string::npos;
}

}  // namespace

TextFont FontOfTemplate(const std::string& typeface, int pointSize) {
    TextFont font;
    font.kind = IsMincho(typeface) ? FaceKind::MINCHO : FaceKind::GOTHIC;
    font.pixels = std::max(1, (pointSize * 96 + 36) / 72);
    return font;
}

}  // namespace host::detail

namespace host {

bool OpenDialogFonts(std::string* problem) { return detail::OpenFonts(problem); }

}  // namespace host
