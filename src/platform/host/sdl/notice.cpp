#include "notice.h"

#include "platform/host/font_backend.h"

#include <algorithm>

namespace host::sdl {
namespace {

constexpr int PAD = 12;     // between the box's edge and its text
constexpr int LEADING = 4;  // between two lines
const TextFont FONT = {FaceKind::GOTHIC, 14, false};

int MeasureWidth(const std::string& text) { return MeasureTextLine(FONT, text).width; }

// The byte after the UTF-8 character that starts at `at`.
size_t NextCharacter(const std::string& s, size_t at) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    return at;
}

}  // namespace

std::vector<std::string> BreakLines(const std::string& text, int width, int (*measure)(const std::string&)) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(from, end - from);
        from = end + 1;
        while (!rest.empty() && measure(rest) > width) {
            // The longest start that fits, at least one character.
            size_t fit = NextCharacter(rest, 0);
            for (size_t next = NextCharacter(rest, fit); fit < rest.size() && measure(rest.substr(0, next)) <= width;
                 next = NextCharacter(rest, next))
                fit = next;
            size_t cut = fit;
            for (size_t at = fit; at > 0; --at)
                if (rest[at] == ' ' || rest[at - 1] == '/' || rest[at - 1] == '\\') {
                    cut = at;
                    break;
                }
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
            rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
        }
        lines.push_back(rest);
    }
    return lines;
}

void Notice::Show(const std::string& text, int pictureWidth, int pictureHeight) {
    const std::vector<std::string> lines = BreakLines(text, pictureWidth - 4 * PAD, MeasureWidth);
    const int lineHeight = std::max(1, MeasureTextLine(FONT, "").height) + LEADING;
    int textWidth = 0;
    for (const std::string& line : lines) textWidth = std::max(textWidth, MeasureWidth(line));
    const int w = std::min(pictureWidth, textWidth + 2 * PAD);
    const int h = std::min(pictureHeight, static_cast<int>(lines.size()) * lineHeight + 2 * PAD);
    m_rect = {(pictureWidth - w) / 2, (pictureHeight - h) / 2, (pictureWidth - w) / 2 + w, (pictureHeight - h) / 2 + h};
    m_pixels.assign(static_cast<size_t>(w) * h, PAPER);
    for (int x = 0; x < w; ++x) m_pixels[x] = m_pixels[static_cast<size_t>(h - 1) * w + x] = EDGE;
    for (int y = 0; y < h; ++y)
        m_pixels[static_cast<size_t>(y) * w] = m_pixels[static_cast<size_t>(y) * w + w - 1] = EDGE;
    const host::Pixels into = {m_pixels.data(), nullptr, w, h};
    const RECT inside = {1, 1, w - 1, h - 1};
    for (size_t i = 0; i < lines.size(); ++i)
        DrawTextLine(into, FONT, lines[i], PAD, PAD + static_cast<int>(i) * lineHeight, INK, inside);
    m_up = true;
}

}  // namespace host::sdl
