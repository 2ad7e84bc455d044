// Dialog text in the browser: drawn from the atlas the native build recorded,
// so every text shows the pixels the native program shows. A text that was
// not recorded is counted and left out, never drawn some other way.
#include "glyph_atlas.h"
#include "web_host.h"

#include <algorithm>
#include <cstdio>

namespace host::detail {
namespace {

GlyphAtlas g_atlas;
bool g_loaded = false;
int g_missing = 0;

const AtlasText* Lookup(const TextFont& font, const std::string& text) {
    const AtlasText* e = g_atlas.Find(font, text);
    if (!e) {
        ++g_missing;
        std::fprintf(stderr, "velmora: no recorded text \"%s\" at %d px\n", text.c_str(), font.pixels);
    }
    return e;
}

class AtlasFonts : public FontBackend {
public:
    bool Open(std::string* problem) override {
        if (g_loaded) return true;
        std::vector<uint8_t> bytes;
        if (std::FILE* f = std::fopen(web::GLYPH_FILE, "rb")) {
            uint8_t chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
                bytes.insert(bytes.end(), chunk, chunk + n);
            std::fclose(f);
        }
        g_loaded = g_atlas.Load(bytes.data(), bytes.size());
        if (!g_loaded && problem) *problem = "the dialogs' texts (glyphs.bin) could not be read";
        return g_loaded;
    }

    TextSize Measure(const TextFont& font, const std::string& text) override {
        const AtlasText* e = Lookup(font, text);
        return e ? e->size : TextSize{};
    }

    void Draw(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
              const RECT& clip) override {
        if (text.empty()) return;
        const AtlasText* e = Lookup(font, text);
        if (!e) return;
        PutCoverage(into, e->alpha.data(), 1, e->width, e->width, e->height, x + e->left, y + e->top, color, clip);
    }

    void Close() override {}
};

}  // namespace

FontBackend& BuiltInFontBackend() {
    static AtlasFonts* fonts = new AtlasFonts;  // outlives the game's globals
    return *fonts;
}

}  // namespace host::detail

namespace host::web {
int MissingTexts() { return detail::g_missing; }
}  // namespace host::web
