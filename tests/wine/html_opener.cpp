// Test tool: the Wine test prefix's program for opening .html files. It writes
// the path it was given, in UTF-8, to html-opened.txt beside itself and ends;
// the tests read that file to see which page the game asked the system to show.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 2) return 2;
    wchar_t record[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, record, MAX_PATH);
    wchar_t* slash = std::wcsrchr(record, L'\\');
    if (length == 0 || length >= MAX_PATH || !slash || slash - record + 17 >= MAX_PATH) return 3;
    std::wcscpy(slash + 1, L"html-opened.txt");
    char text[4 * MAX_PATH];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, args[1], -1, text, sizeof text, nullptr, nullptr);
    if (bytes <= 0) return 4;
    HANDLE file = CreateFileW(record, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 5;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text, static_cast<DWORD>(bytes - 1), &written, nullptr);
    CloseHandle(file);
    LocalFree(args);
    return ok ? 0 : 6;
}
