// Composition and presentation of a frame of a match, each as a ratio to a
// plain copy of the 600 x 440 back buffer measured in the same run.
//   vs_memcpy: time of one call / time of one memcpy of 600 x 440 bytes (of
//              600 x 440 pixels of 32 bits for a driver's frame)
//   vs_full:   time of one dirty ComposeFrame / time of one full ComposeFrame
//   vs_whole:  time of one frame as a driver that keeps what it shows takes
//              it (the game's frame and presentation, the driver composing
//              the rectangles the blits changed) / time of one frame when the
//              driver composes and compares the whole picture instead
// The dirty frame is measured in the widest form of the copies the processor
// has, and again in the AVX2 form, which processors without AVX-512 take.
// On a shared machine run it on one quiet processor, as
//   taskset -c N bench_compose --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the medians.
#include "gfx/row_copy.h"
#include "gfx/scene.h"
#include "gfx/sprite_list.h"
#include "gfx/surface.h"
#include "platform/host/driver.h"
#include "platform/host/host.h"
#include "resource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t FRAME_BYTES = 600 * 440;

struct Sprite {
    uint8_t priority;
    int32_t x, y, frame;
};

// The 17 sprites of a match as its last frames show them: the result banner
// up, the round banner, portrait and lamps, PAUSE and SOUND lit, and the three
// other buttons unlit (frame 0).
const Sprite MATCH[] = {
    {80, 150, 300, 2},  {80, 150, 60, 3},   {15, 140, 200, 1},  {100, 105, 411, 11}, {100, 320, 173, 16},
    {100, 332, 5, 8},   {100, 332, 77, 4},  {100, 332, 389, 4}, {100, 348, 77, 5},   {100, 348, 389, 5},
    {100, 364, 77, 5},  {100, 364, 389, 5}, {100, 456, 285, 0}, {100, 456, 321, 12}, {100, 456, 357, 0},
    {100, 456, 393, 0}, {100, 50, 173, 23},
};

// Sprite frames like the real ones: keyed outside a disc or a rounded box.
void DrawFixtureSheet(CDibSurface& sheet) {
    std::memset(sheet.bits, 123, sheet.ByteCount());
    std::mt19937 random(5);
    for (int32_t id = 1; id <= FRAME_COUNT; ++id) {
        const FrameDef& f = FRAME_DEFS[id];
        const bool round = id <= 5;
        for (int32_t r = 0; r < f.height; ++r)
            for (int32_t c = 0; c < f.width; ++c) {
                const double dx = c - f.width / 2.0 + 0.5, dy = r - f.height / 2.0 + 0.5;
                const bool inside = round ? dx * dx + dy * dy < f.width * f.width / 4.0
                                          : (c > 2 && r > 2 && c < f.width - 3 && r < f.height - 3);
                if (inside) *sheet.PixelAt(f.x + c, f.y + r) = static_cast<uint8_t>(random() % 123);
            }
    }
}

// The pictures go before the stand-in's own state is torn down at exit.
void ReleasePictures() {
    for (CDibSurface& image : g_images) image.Release();
    g_backBuffer.Release();
    g_palette.Delete();
}

struct Setup {
    HDC dc;
    HWND window;
    Setup() {
        dc = GetDC(nullptr);
        std::atexit(ReleasePictures);
        LoadPictures(dc, IDB_SPRITE_SHEET, IDB_MAIN_SCREEN);
        if (!g_images[0].HasPicture()) {
            g_images[0].CreateBlank(dc, 528, 384, &g_palette, 0);
            DrawFixtureSheet(g_images[0]);
        }
        if (!g_images[1].HasPicture()) {
            g_images[1].CreateBlank(dc, 600, 440, &g_palette, 0);
            for (size_t i = 0; i < g_images[1].ByteCount(); ++i) g_images[1].bits[i] = static_cast<uint8_t>(i % 134);
        }
        if (!g_backBuffer.HasPicture()) g_backBuffer.CreateBlank(dc, 600, 440, &g_palette, 0);
        g_spriteList.images = g_images;
        g_bgIndex = 1;
        for (const Sprite& s : MATCH) g_spriteList.InsertAt(s.priority, s.x, s.y, s.frame);
        g_playerMalletSprite = &g_spriteList.slots[2];
        g_comMalletSprite = &g_spriteList.slots[3];
        g_puckSprite = &g_spriteList.slots[4];
        g_prevPlayerMalletPos = {150, 296};
        g_prevComMalletPos = {152, 64};
        g_prevPuckPos = {144, 196};
        window = CreateWindowExA(0, "STATIC", "", WS_VISIBLE, 0, 0, 600, 440, nullptr, nullptr, nullptr, nullptr);
    }
};

Setup& World() {
    static Setup setup;
    return setup;
}

// Nanoseconds of one call in one batch of calls.
template <class F>
double NsPerBatch(F&& call, int perBatch) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < perBatch; ++i) call();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / perBatch;
}

// The time of one call of `measured` over one of `baseline`: batches of each
// in turn, the best batch of each, so that both see the same load of a shared
// machine and a slow moment in the middle of the run favours neither.
template <class F, class G>
double Ratio(F&& measured, int measuredPerBatch, G&& baseline, int baselinePerBatch) {
    double best[2] = {1e300, 1e300};
    for (int batch = 0; batch < 40; ++batch) {
        best[0] = std::min(best[0], NsPerBatch(measured, measuredPerBatch));
        best[1] = std::min(best[1], NsPerBatch(baseline, baselinePerBatch));
    }
    return best[0] / best[1];
}

std::vector<uint8_t> g_from(FRAME_BYTES, 1), g_to(FRAME_BYTES, 2);

void CopyFrameBytes() {
    std::memcpy(g_to.data(), g_from.data(), FRAME_BYTES);
    benchmark::ClobberMemory();
}

// A whole frame that draws what the last one drew is left out, so every
// measured one follows a step of the puck, as the frames after a goal do.
void ComposeFull() {
    g_puckSprite->x ^= 1;
    g_drawMode = DRAW_FULL;
    ComposeFrame();
    benchmark::ClobberMemory();
}

void ComposeDirty() {
    g_drawMode = DRAW_DIRTY;
    ComposeFrame();
    benchmark::ClobberMemory();
}

void BM_Memcpy600x440(benchmark::State& state) {
    for (auto _ : state) CopyFrameBytes();
}
BENCHMARK(BM_Memcpy600x440);

void BM_ComposeFull(benchmark::State& state) {
    World();
    for (auto _ : state) ComposeFull();
    state.counters["vs_memcpy"] = Ratio(ComposeFull, 20, CopyFrameBytes, 20);
}
BENCHMARK(BM_ComposeFull);

void BM_ComposeDirty(benchmark::State& state) {
    World();
    for (auto _ : state) ComposeDirty();
    state.counters["vs_memcpy"] = Ratio(ComposeDirty, 1000, CopyFrameBytes, 20);
    state.counters["vs_full"] = Ratio(ComposeDirty, 1000, ComposeFull, 20);
}
BENCHMARK(BM_ComposeDirty);

// The dirty frame as a processor without AVX-512's byte masks composes it.
void BM_ComposeDirtyAvx2(benchmark::State& state) {
    World();
    if (UseRowCopyForm(ROW_COPY_AVX2) != ROW_COPY_AVX2) {
        state.SkipWithError("the processor lacks AVX2");
    } else {
        for (auto _ : state) ComposeDirty();
        state.counters["vs_full"] = Ratio(ComposeDirty, 1000, ComposeFull, 20);
    }
    UseRowCopyForm(WidestRowCopyForm());
}
BENCHMARK(BM_ComposeDirtyAvx2);

// A driver that keeps what it shows, as the native and the web one do, its
// clock standing still and its waits over at once; the rest is the
// contract's defaults.
class ShowingDriver : public host::Driver {
public:
    DWORD Now() override { return 0; }
    void Sleep(DWORD) override {}
    void WaitForInput(DWORD) override {}
    void WindowChanged(host::detail::Window*) override { shown.Whole(); }
    void WindowAreaChanged(host::detail::Window*, const RECT& picture) override { shown.Area(picture); }
    RECT WorkArea() override { return {0, 0, 600, 440}; }

    host::ShownPicture shown;
};

ShowingDriver g_showing;
HDC g_windowDC;
std::vector<uint32_t> g_pictureFrom(FRAME_BYTES, 1), g_pictureTo(FRAME_BYTES, 2);

// The baseline of a driver's frame: one copy of the 32-bit picture.
void CopyPicture() {
    std::memcpy(g_pictureTo.data(), g_pictureFrom.data(), FRAME_BYTES * 4);
    benchmark::ClobberMemory();
}

// A frame of play in which the puck moved, presented, then taken by the
// driver: the rectangles the blits named, or the whole picture.
int DriverFrame(bool whole) {
    g_prevPuckPos = {g_puckSprite->x, g_puckSprite->y};
    g_puckSprite->x = g_puckSprite->x == 144 ? 150 : 144;
    g_drawMode = DRAW_DIRTY;
    ComposeFrame();
    PresentChanges(g_windowDC);
    if (whole) g_showing.shown.Whole();
    RECT rects[host::ShownPicture::MAX_RECTS];
    const int count = g_showing.shown.Take(rects);
    benchmark::ClobberMemory();
    return count;
}
void DriverFrameAreas() { DriverFrame(false); }
void DriverFrameWhole() { DriverFrame(true); }

void DriverBench(benchmark::State& state, bool whole) {
    Setup& world = World();
    host::SetDriver(&g_showing);
    g_showing.shown.Start(600, 440);
    g_windowDC = GetDC(world.window);
    DriverFrame(true);  // the window and the driver both show the whole frame
    if (DriverFrame(whole) == 0) state.SkipWithError("the frame changed nothing");
    for (auto _ : state) DriverFrame(whole);
    state.counters["vs_memcpy"] = Ratio(whole ? DriverFrameWhole : DriverFrameAreas, 100, CopyPicture, 20);
    if (!whole) state.counters["vs_whole"] = Ratio(DriverFrameAreas, 100, DriverFrameWhole, 20);
    ReleaseDC(world.window, g_windowDC);
    host::SetDriver(nullptr);
}

void BM_DriverFrameAreas(benchmark::State& state) { DriverBench(state, false); }
BENCHMARK(BM_DriverFrameAreas);

void BM_DriverFrameWhole(benchmark::State& state) { DriverBench(state, true); }
BENCHMARK(BM_DriverFrameWhole);

void PresentBench(benchmark::State& state, int32_t mode) {
    Setup& world = World();
    HDC windowDC = GetDC(world.window);
    g_drawMode = mode;
    for (auto _ : state) Present(windowDC);
    state.counters["vs_memcpy"] = Ratio([&] { Present(windowDC); }, mode == DRAW_FULL ? 5 : 200, CopyFrameBytes, 20);
    ReleaseDC(world.window, windowDC);
}

void BM_PresentFull(benchmark::State& state) { PresentBench(state, DRAW_FULL); }
BENCHMARK(BM_PresentFull);

void BM_PresentDirty(benchmark::State& state) { PresentBench(state, DRAW_DIRTY); }
BENCHMARK(BM_PresentDirty);

}  // namespace
