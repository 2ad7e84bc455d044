#include "platform/helpers.h"

#include <cstring>

HWND g_hWnd;
char g_appDir[APP_DIR_SIZE];

AppDirPath::AppDirPath(const char* fileName) : m_length(std::strlen(g_appDir)) {
    const size_t added = std::strlen(fileName);
    m_fits = m_length + added < sizeof g_appDir;
    if (m_fits) std::memcpy(g_appDir + m_length, fileName, added + 1);
}

AppDirPath::~AppDirPath() { g_appDir[m_length] = '\0'; }

ResourceBytes FindResourceBytes(LPCSTR type, LPCSTR name) {
    HRSRC found = FindResourceA(nullptr, name, type);
    if (!found) return {nullptr, 0};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!data) return {nullptr, 0};
    return {data, SizeofResource(nullptr, found)};
}
