// Round picture files of any content: a load either fails with nothing
// changed or pastes the rink, and the program directory always comes back.
#include "app/app.h"
#include "gfx/round_picture.h"
#include "gfx/surface.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_folder;
int g_file = -1;  // the round file, open for writing across all runs

// Also gives the pictures back before the stand-in's own state is torn down.
void RemoveFolder() {
    close(g_file);
    std::remove((g_folder + "/data1.dat").c_str());
    rmdir(g_folder.c_str());
    g_images[1].Release();
    g_backBuffer.Release();
    g_palette.Delete();
}

// The round file lives in memory where the system offers a folder for that:
// on a disk, rewriting it every run waits for the disk.
std::string FolderPattern() {
    struct stat st;
    if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm/fuzz_round_XXXXXX";
    return "fuzz_round_XXXXXX";
}

void Prepare(HDC dc) {
    std::string pattern = FolderPattern();
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    g_folder = made;
    g_file = open((g_folder + "/data1.dat").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (g_file < 0) std::abort();
    std::atexit(RemoveFolder);
    std::string dir = g_folder + "\\";
    for (char& c : dir)
        if (c == '/') c = '\\';
    std::snprintf(g_appDir, sizeof g_appDir, "%s", dir.c_str());
    g_images[1].CreateBlank(dc, 600, 440, nullptr, 0);
    RGBQUAD gray[256] = {};
    g_palette.CreateFromRgbQuads(gray, 256);
}

void WriteRoundFile(const uint8_t* data, size_t size) {
    if (ftruncate(g_file, static_cast<off_t>(size)) != 0) std::abort();
    if (size && pwrite(g_file, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HDC dc = GetDC(nullptr);
    static bool ready = (Prepare(dc), true);
    (void)ready;
    WriteRoundFile(data, size);

    const std::string dir = g_appDir;
    const int loaded = LoadRoundPicture(dc, "data1.dat", 1);
    if (dir != g_appDir) std::abort();
    if (loaded != (size >= ROUND_FILE_SIZE ? 1 : 0)) std::abort();
    return 0;
}
