#include "app/options.h"

#include "version.h"

#include <cstdio>
#include <cstring>

namespace {

// Short lines: a message box shows them as they stand.
const char USAGE[] =
    "Usage: velmora [OPTION]... [FILE]\n"
    "Plays table air hockey against the computer.\n"
    "\n"
    "  FILE, --replay FILE  play the replay in FILE\n"
    "  --record FILE        save each match as FILE too\n"
    "  --trace FILE         write each match's hashes\n"
    "                       to FILE\n"
    "  --help               show this text and end\n"
    "  --version            show the version and end\n"
    "\n"
    "The last match is kept as last-match.vrp in the\n"
    "folder Velmora of the local application data\n"
    "(natively ~/.local/share/Velmora, or under\n"
    "$XDG_DATA_HOME).\n";

// Takes the next argument of a Windows command line into `out`: spaces and
// tabs separate, double quotes group, and backslashes are plain except before
// a double quote, where each pair gives one and an odd one makes the quote
// plain. Returns where the scan stopped, or null at the end; `fits` turns
// false when the argument was longer than `size` allows.
const char* NextArgument(const char* p, char* out, size_t size, bool* fits) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return nullptr;
    size_t n = 0;
    *fits = true;
    const auto put = [&](char c) {
        if (n + 1 < size)
            out[n++] = c;
        else
            *fits = false;
    };
    bool quoted = false;
    while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
        size_t slashes = 0;
        while (*p == '\\') ++slashes, ++p;
        if (*p == '"') {
            for (size_t k = 0; k < slashes / 2; ++k) put('\\');
            if (slashes % 2 == 1) {
                put('"');
            } else {
                quoted = !quoted;
            }
            ++p;
        } else {
            for (size_t k = 0; k < slashes; ++k) put('\\');
            if (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) put(*p++);
        }
    }
    out[n] = '\0';
    return p;
}

void Wrong(ProgramOptions& options, const char* format, const char* argument) {
    options.action = OPTIONS_WRONG;
    std::snprintf(options.wrong, sizeof options.wrong, format, argument);
}

// Where the program was started from a terminal or with its output taken,
// the text goes there; else (a Windows program started from the desktop has
// neither) it shows as the program's other messages do.
void Show(const char* text, bool error) {
    HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const DWORD size = static_cast<DWORD>(std::strlen(text));
    DWORD wrote = 0;
    if (out && out != INVALID_HANDLE_VALUE && WriteFile(out, text, size, &wrote, nullptr) && wrote == size) return;
    MessageBoxA(nullptr, text, "Velmora", MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

ProgramOptions ReadOptions(const char* commandLine) {
    ProgramOptions options;
    char argument[APP_DIR_SIZE];
    bool fits = true;
    bool onlyFiles = false;  // after "--" every argument is a file
    const struct {
        const char* name;
        char* file;
    } fileOptions[] = {{"--replay", options.replay}, {"--record", options.record}, {"--trace", options.trace}};
    // The first argument is the program itself.
    const char* p = NextArgument(commandLine, argument, sizeof argument, &fits);
    while (p && options.action == OPTIONS_PLAY && (p = NextArgument(p, argument, sizeof argument, &fits))) {
        char* file = options.replay;
        if (!onlyFiles && argument[0] == '-' && argument[1] != '\0') {
            if (std::strcmp(argument, "--") == 0) {
                onlyFiles = true;
                continue;
            }
            if (std::strcmp(argument, "--help") == 0) {
                options.action = OPTIONS_HELP;
                break;
            }
            if (std::strcmp(argument, "--version") == 0) {
                options.action = OPTIONS_VERSION;
                break;
            }
            const char* name = nullptr;
            for (const auto& o : fileOptions)
                if (std::strcmp(argument, o.name) == 0) name = o.name, file = o.file;
            if (!name) {
                Wrong(options, "velmora: unknown option %s\n", argument);
                break;
            }
            if (!(p = NextArgument(p, argument, sizeof argument, &fits))) {
                Wrong(options, "velmora: the option %s needs a file\n", name);
                break;
            }
        }
        if (!fits) {
            Wrong(options, "velmora: a file name too long: %.60s...\n", argument);
        } else if (file == options.replay && options.replay[0] != '\0') {
            Wrong(options, "velmora: one replay at a time, and %s is another\n", argument);
        } else {
            std::memcpy(file, argument, std::strlen(argument) + 1);
        }
    }
    return options;
}

int AnswerOptions(const ProgramOptions& options) {
    switch (options.action) {
    case OPTIONS_HELP:
        Show(USAGE, false);
        return 0;
    case OPTIONS_VERSION:
        Show("Velmora " VELMORA_VERSION_STRING "\n", false);
        return 0;
    case OPTIONS_WRONG: {
        char text[sizeof options.wrong + sizeof USAGE];
        std::snprintf(text, sizeof text, "%s%s", options.wrong, USAGE);
        Show(text, true);
        return 2;
    }
    default:
        return 0;
    }
}
