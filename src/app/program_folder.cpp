#include "app/program_folder.h"

#include "platform/helpers.h"
#include "platform/win32.h"

// Bytes that would not fit are not stored, so an overlong path yields the
// longest stored prefix that ends in a backslash (or a single backslash).
void GetProgramDirectory(const char* line) {
    constexpr size_t LAST = sizeof g_appDir - 2;  // room for the closing backslash and zero
    size_t out = 0;
    size_t cut = 0;
    for (const char* p = line; *p != '\0'; ++p) {
        const char c = *p;
        if (IsDBCSLeadByte(static_cast<BYTE>(c))) {
            if (p[1] == '\0') break;
            if (out + 1 <= LAST) {
                g_appDir[out++] = c;
                g_appDir[out++] = p[1];
            } else {
                out = LAST + 1;
            }
            ++p;
        } else if (c == '"') {
            continue;
        } else if (out <= LAST) {
            if (c == '\\') cut = out;
            g_appDir[out++] = c;
        }
    }
    g_appDir[cut] = '\\';
    g_appDir[cut + 1] = '\0';
}

// Called by WinMain. A path cut short by the buffer is still scanned, by the
// same rules as one that fits; Windows XP leaves such a path unterminated.
void ReadProgramDirectory() {
    char path[APP_DIR_SIZE];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    path[length < sizeof path ? length : sizeof path - 1] = '\0';
    GetProgramDirectory(path);
}
