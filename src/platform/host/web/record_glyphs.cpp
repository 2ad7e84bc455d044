// Records the dialogs' texts as this native build draws them, for the web
// build: every dialog template in every language is opened on the test
// driver, and each text its windows show (the caption, each control's text)
// is measured and drawn once in its font, white on black, so that the picture
// is the text's coverage.
//   velmora_glyphs <velmora.res> <glyphs.bin>
#include "glyph_atlas.h"

#include "platform/host/core/controls.h"
#include "platform/host/host.h"

#include <cstdio>
#include <string>

using namespace host::detail;

namespace {

INT_PTR CALLBACK Opened(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void Record(GlyphAtlas& atlas, const TextFont& font, const std::string& text) {
    if (atlas.Find(font, text)) return;
    AtlasText e;
    e.font = font;
    e.text = text;
    e.size = MeasureText(font, text);
    // Room around the measured box for strokes that reach past it.
    const int pad = font.pixels;
    const int w = e.size.width + 2 * pad, h = e.size.height + 2 * pad;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    DrawText({pixels.data(), nullptr, w, h}, font, text, pad, pad, 0xFFFFFF, RECT{0, 0, w, h});
    int left = w, top = h, right = 0, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[static_cast<size_t>(y) * w + x] & 0xFF) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    if (right > left) {
        e.left = left - pad;
        e.top = top - pad;
        e.width = right - left;
        e.height = bottom - top;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) e.alpha.push_back(pixels[static_cast<size_t>(y) * w + x] & 0xFF);
    }
    atlas.Add(std::move(e));
}

void RecordWindow(GlyphAtlas& atlas, const Window* dialog) {
    if ((dialog->style & WS_CAPTION) == WS_CAPTION) {
        TextFont caption;
        caption.bold = true;
        Record(atlas, caption, dialog->title);
    }
    for (const Window* c : dialog->children) {
        Record(atlas, FontOf(c), "");  // an empty text still has the font's height
        Record(atlas, FontOf(c), c->title);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_glyphs <velmora.res> <glyphs.bin>\n");
        return 2;
    }
    std::string problem;
    if (!host::OpenDialogFonts(&problem)) {
        std::fprintf(stderr, "velmora_glyphs: %s\n", problem.c_str());
        return 1;
    }
    host::Reset();
    if (!host::LoadResourceFile(argv[1])) {
        std::fprintf(stderr, "velmora_glyphs: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<host::ResourceEntry> dialogs = host::ResourcesOfType("#5");
    if (dialogs.empty()) {
        std::fprintf(stderr, "velmora_glyphs: %s holds no dialog template\n", argv[1]);
        return 1;
    }
    GlyphAtlas atlas;
    for (const host::ResourceEntry& d : dialogs) {
        host::Reset();
        host::LoadResourceFile(argv[1]);
        host::SetUiLanguage(d.language);
        bool seen = false;
        host::SetDialogDriver([&](HWND dialog, int) {
            if (!seen) RecordWindow(atlas, FromHandle(dialog));
            seen = true;
            EndDialog(dialog, 0);
        });
        DialogBoxParamA(nullptr, MAKEINTRESOURCEA(d.id), nullptr, Opened, 0);
        if (!seen) {
            std::fprintf(stderr, "velmora_glyphs: dialog %d did not open\n", d.id);
            return 1;
        }
    }
    const std::vector<uint8_t> bytes = atlas.Save();
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "velmora_glyphs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
