// Round picture files of any content: a load either fails with nothing
// changed or pastes the rink, and the program directory always comes back.
#include "app/app.h"
#include "gfx/round_picture.h"
#include "gfx/surface.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_folder;

// Also gives the pictures back before the stand-in's own state is torn down.
void RemoveFolder() {
    std::remove((g_folder + "/data1.dat").c_str());
    rmdir(g_folder.c_str());
    g_images[1].Release();
    g_backBuffer.Release();
    g_palette.Delete();
}

// The round files go to a fresh folder below the working directory.
void Prepare(HDC dc) {
    char pattern[] = "fuzz_round_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    g_folder = made;
    std::atexit(RemoveFolder);
    std::snprintf(g_appDir, sizeof g_appDir, "%s\\", made);
    g_images[1].CreateBlank(dc, 600, 440, nullptr, 0);
    RGBQUAD gray[256] = {};
    g_palette.CreateFromRgbQuads(gray, 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HDC dc = GetDC(nullptr);
    static bool ready = (Prepare(dc), true);
    (void)ready;

    const std::string path = g_folder + "/data1.dat";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    const std::string dir = g_appDir;
    const int loaded = LoadRoundPicture(dc, "data1.dat", 1);
    if (dir != g_appDir) std::abort();
    if (loaded != (size >= ROUND_FILE_SIZE ? 1 : 0)) std::abort();
    return 0;
}
