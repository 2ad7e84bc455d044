// The font backend of dialog text: fontconfig finds a font with Japanese
// coverage of the kind the template names, SDL_ttf opens it at each pixel size
// asked for.
//
// Text is smoothed and fully hinted: at the templates' 11 pixels the Mincho
// kanji stay legible that way, where one-bit glyphs lose their strokes.
#include "platform/host/core/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace host::detail {
namespace {

const char* const PACKAGE_HINT = "install the Debian package fonts-ipafont (apt-get install fonts-ipafont)";

struct FontFiles {
    bool searched = false;
    std::string path[2];  // by FaceKind
    std::string problem;
};

// Defined before the guard below, so that they outlive it at exit.
FontFiles g_files;
std::map<std::tuple<int, int, bool>, TTF_Font*> g_opened;  // by kind, size and weight; null when it failed
bool g_ttfStarted = false;

FontFiles& Files() { return g_files; }
std::map<std::tuple<int, int, bool>, TTF_Font*>& Opened() { return g_opened; }
bool& TtfStarted() { return g_ttfStarted; }

// Releases the fonts when the process ends, after the last test's Reset.
void CloseAll();
struct FontsAtExit {
    ~FontsAtExit() { CloseAll(); }
} g_fontsAtExit;

// The proportional faces first, as the templates ask for the proportional
// ("Ｐ") kinds; then any Japanese face of the generic kind.
const char* FamiliesOf(FaceKind kind) {
    return kind == FaceKind::MINCHO ? "IPAPMincho,IPAexMincho,Noto Serif CJK JP,IPAMincho,serif:lang=ja"
                                    : "IPAPGothic,IPAexGothic,Noto Sans CJK JP,IPAGothic,sans-serif:lang=ja";
}

// The file of the best match that covers Japanese, or empty.
std::string FindFile(FcConfig* config, FaceKind kind) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FamiliesOf(kind)));
    if (!pattern) return std::string();
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        FcLangSet* languages = nullptr;
        const bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
                              FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

// VELMORA_FONT names one font file for both kinds (a player's own choice, or
// a test's unreadable file).
void SearchFiles() {
    FontFiles& f = Files();
    if (f.searched) return;
    f.searched = true;
    if (const char* chosen = std::getenv("VELMORA_FONT"); chosen && *chosen) {
        f.path[0] = f.path[1] = chosen;
        return;
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        f.problem = "fontconfig could not be started; " + std::string(PACKAGE_HINT);
        return;
    }
    for (FaceKind kind : {FaceKind::MINCHO, FaceKind::GOTHIC}) f.path[static_cast<int>(kind)] = FindFile(config, kind);
    FcConfigDestroy(config);
    if (f.path[0].empty() || f.path[1].empty())
        f.problem = "no font with Japanese characters was found; " + std::string(PACKAGE_HINT);
}

TTF_Font* FontFor(const TextFont& font) {
    const auto key = std::make_tuple(static_cast<int>(font.kind), font.pixels, font.bold);
    auto it = Opened().find(key);
    if (it != Opened().end()) return it->second;
    SearchFiles();
    TTF_Font* opened = nullptr;
    const std::string& path = Files().path[static_cast<int>(font.kind)];
    if (!path.empty() && (TtfStarted() || TTF_Init() == 0)) {
        TtfStarted() = true;
        opened = TTF_OpenFont(path.c_str(), font.pixels);
        if (opened) {
            TTF_SetFontHinting(opened, TTF_HINTING_NORMAL);
            if (font.bold) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
        }
    }
    Opened()[key] = opened;  // a failure is remembered too: no retry per text
    return opened;
}

bool OpenAll(std::string* problem) {
    SearchFiles();
    std::string why = Files().problem;
    for (FaceKind kind : {FaceKind::MINCHO, FaceKind::GOTHIC}) {
        if (!why.empty()) break;
        TextFont font;
        font.kind = kind;
        if (!FontFor(font))
            why = "the font " + Files().path[static_cast<int>(kind)] + " could not be read; " + PACKAGE_HINT;
    }
    if (problem) *problem = why;
    return why.empty();
}

TextSize Measure(const TextFont& font, const std::string& text) {
    TextSize size;
    TTF_Font* f = FontFor(font);
    if (!f) return size;
    if (text.empty()) {
        size.height = TTF_FontHeight(f);
        return size;
    }
    TTF_SizeUTF8(f, text.c_str(), &size.width, &size.height);
    return size;
}

void Draw(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
          const RECT& clip) {
    TTF_Font* f = FontFor(font);
    if (!f || text.empty()) return;
    const SDL_Color ink = {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color),
                           255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), ink);
    if (!glyphs) return;
    // ARGB8888: the alpha is the high byte of each 32-bit pixel.
    constexpr int ALPHA_BYTE = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;
    SDL_LockSurface(glyphs);
    PutCoverage(into, static_cast<const uint8_t*>(glyphs->pixels) + ALPHA_BYTE, 4, glyphs->pitch, glyphs->w, glyphs->h,
                x, y, color, clip);
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}

void CloseAll() {
    for (auto& entry : Opened())
        if (entry.second) TTF_CloseFont(entry.second);
    Opened().clear();
    Files() = FontFiles();
    if (TtfStarted()) TTF_Quit();
    TtfStarted() = false;
}

class TtfFonts : public FontBackend {
public:
    bool Open(std::string* problem) override { return OpenAll(problem); }
    TextSize Measure(const TextFont& font, const std::string& text) override { return detail::Measure(font, text); }
    void Draw(const Pixels& into, const TextFont& font, const std::string& text, int x, int y, uint32_t color,
              const RECT& clip) override {
        detail::Draw(into, font, text, x, y, color, clip);
    }
    void Close() override { CloseAll(); }
};

}  // namespace

FontBackend& BuiltInFontBackend() {
    static TtfFonts* fonts = new TtfFonts;  // outlives the game's globals
    return *fonts;
}

}  // namespace host::detail
