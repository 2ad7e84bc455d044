// The user's UI language from the locale.
#include "sdl_driver.h"

#include <cstring>

namespace host::sdl {

LANGID UiLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            locale = v;
            break;
        }
    // language[_territory][.codeset][@modifier]
    const bool japanese = locale && std::strncmp(locale, "ja", 2) == 0 &&
                          (locale[2] == '\0' || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
    return japanese ? 0x0411 : 0x0409;
}

}  // namespace host::sdl
