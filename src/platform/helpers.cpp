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
