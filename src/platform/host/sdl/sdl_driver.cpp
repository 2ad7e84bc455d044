#include "sdl_driver.h"

#include "display_choice.h"
#include "platform/host/host.h"
#include "platform/scale.h"
#include "x11_moves.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host::sdl {

int FittingScale(PictureSize picture, int usableWidth, int usableHeight) {
    return LargestScale(picture.width, picture.height, usableWidth, usableHeight, 1, MAX_SCALE);
}

Placement PlaceClient(PictureSize picture, int outputWidth, int outputHeight, bool fullscreen, int windowedScale) {
    const int fit = LargestScale(picture.width, picture.height, outputWidth, outputHeight, 1, INT32_MAX);
    Placement p;
    p.scale = fullscreen ? fit : std::min(fit, std::max(1, windowedScale));
    p.x = (outputWidth - picture.width * p.scale) / 2;
    p.y = (outputHeight - picture.height * p.scale) / 2;
    return p;
}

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

namespace {

WPARAM VirtualKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;  // Shift+Tab in a dialog asks whether it is down
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    default:
        if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
        if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
        return 0;
    }
}

// One image of the window's icon group as a surface: a 32-bit image stored
// as a bottom-up DIB of twice its height, or a PNG (as the 256-pixel one is).
SDL_Surface* IconImageSurface(int id, int size) {
    HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
    if (!image) return nullptr;
    const auto* bytes = static_cast<const Uint8*>(LockResource(LoadResource(nullptr, image)));
    const DWORD length = SizeofResource(nullptr, image);
    if (!bytes) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (length >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
        png_image png = {};
        png.version = PNG_IMAGE_VERSION;
        bool read = png_image_begin_read_from_memory(&png, bytes, length) && static_cast<int>(png.width) == size &&
                    static_cast<int>(png.height) == size;
        png.format = PNG_FORMAT_BGRA;  // ARGB8888 as little-endian bytes
        read = read && png_image_finish_read(&png, nullptr, s->pixels, s->pitch, nullptr);
        png_image_free(&png);
        if (read) return s;
    } else if (length >= 40 + static_cast<size_t>(size) * size * 4) {
        for (int y = 0; y < size; ++y) {
            const Uint8* row = bytes + 40 + static_cast<size_t>(size - 1 - y) * size * 4;
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < size; ++x) {
                const Uint8* bgra = row + x * 4;
                out[x] = (Uint32(bgra[3]) << 24) | (bgra[2] << 16) | (bgra[1] << 8) | bgra[0];
            }
        }
        return s;
    }
    SDL_FreeSurface(s);
    return nullptr;
}

// The largest 32-bit image of the icon group: the window system scales it
// down for its title bar and task switcher, sharper than a small one scaled up.
SDL_Surface* LoadIconSurface(int groupId) {
    HRSRC group = FindResourceA(nullptr, MAKEINTRESOURCEA(groupId), MAKEINTRESOURCEA(14));
    if (!group) return nullptr;
    const auto* dir = static_cast<const Uint8*>(LockResource(LoadResource(nullptr, group)));
    const DWORD dirSize = SizeofResource(nullptr, group);
    if (!dir || dirSize < 6) return nullptr;
    const int count = dir[4] | (dir[5] << 8);
    int bestId = -1, bestSize = 0;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(dirSize); ++i) {
        const Uint8* e = dir + 6 + 14 * i;
        const int size = e[0] ? e[0] : 256;
        const int bits = e[6] | (e[7] << 8);
        if (bits == 32 && size > bestSize) {
            bestId = e[12] | (e[13] << 8);
            bestSize = size;
        }
    }
    return bestId < 0 ? nullptr : IconImageSurface(bestId, bestSize);
}

// stderr to /dev/null until RestoreStderr(returned); -1 when it stays as it is.
int QuietStderr() {
    std::fflush(stderr);
    const int saved = fcntl(2, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || null < 0 || dup2(null, 2) < 0) {
        if (saved >= 0) close(saved);
        if (null >= 0) close(null);
        return -1;
    }
    close(null);
    return saved;
}

void RestoreStderr(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
}

void CloseOnExecAbove2() {
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    // Kernels before 5.11: one descriptor at a time.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (fd > 2 && fd != dirfd(dir)) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    closedir(dir);
}

// file:// URL of a host path, every byte outside the unreserved set escaped.
std::string FileUrl(const std::string& path) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(HEX[c >> 4]);
            url.push_back(HEX[c & 15]);
        }
    }
    return url;
}

}  // namespace

bool Driver::Open(std::string* error) {
    // A few small rectangles a frame go straight into the window's own
    // pixels (shared memory with the X server where it has MIT-SHM): cheaper
    // than a texture the size of the window, above all where OpenGL is itself
    // emulated in software. SDL_FRAMEBUFFER_ACCELERATION still chooses.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const ProgramFacts& program = CurrentProgramFacts();
    m_picture = {program.pictureWidth, program.pictureHeight};
    m_iconGroup = program.iconGroup;
    if (m_picture.width <= 0 || m_picture.height <= 0) {
        *error = "the program told no picture size";
        return false;
    }
    m_shownPicture.Start(m_picture.width, m_picture.height);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to drawing off screen when there is no display; a player
    // would see nothing, so only an explicit SDL_VIDEODRIVER may choose it.
    const char* video = SDL_GetCurrentVideoDriver();
    const bool invisible = video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        *error = "cannot open a display: no X11 or Wayland display (is DISPLAY set?)";
        SDL_Quit();
        return false;
    }
    SDL_Rect usable = {0, 0, m_picture.width, m_picture.height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    m_scale = FittingScale(m_picture, usable.w, usable.h);
    // The player's last choices, the scale only while it still fits.
    const DisplayChoice stored = LoadDisplayChoice();
    if (stored.scale > 0 && stored.scale <= m_scale) m_scale = stored.scale;
    m_fullscreen = stored.fullscreen;
    m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_picture.width * m_scale,
                                m_picture.height * m_scale, SDL_WINDOW_HIDDEN);
    if (!m_window || !SDL_GetWindowSurface(m_window)) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    TakeCoreMouseMoves(m_window);  // a pump's cost grows with the moves it reads
    // No audio device is no fault: the game plays silent, as on Windows. The
    // sound libraries tried on the way report every failure on stderr (ALSA
    // alone eight lines without a sound card): the player gets one line.
    const int savedStderr = QuietStderr();
    const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const bool sound = audio && m_sound.Open();
    const std::string why = SDL_GetError();
    RestoreStderr(savedStderr);
    if (audio && !sound) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (!sound) std::fprintf(stderr, "velmora: no sound (%s); playing silent\n", why.c_str());
    return true;
}

void Driver::Close() {
    m_sound.Close();
    if (m_staging) SDL_FreeSurface(m_staging);
    if (m_window) SDL_DestroyWindow(m_window);
    m_staging = nullptr;
    m_window = nullptr;
    SDL_Quit();
}

DWORD Driver::Now() { return SDL_GetTicks(); }

void Driver::Sleep(DWORD ms) {
    Present();
    SDL_Delay(ms);
    HandleWhatCame();
}

// SDL_PollEvent reads the display again at every call, a trip to the X
// server for each event a pointer at 1 kHz queued: one read, then the queue.
void Driver::HandleWhatCame() {
    SDL_PumpEvents();
    SDL_Event events[64];
    int count;
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        count = MergeMouseMoves(events, count);
        for (int i = 0; i < count; ++i) Handle(events[i]);
    }
}

int MergeMouseMoves(SDL_Event* events, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& e = events[i];
        if (i + 1 < count && e.type == SDL_MOUSEMOTION && events[i + 1].type == SDL_MOUSEMOTION &&
            events[i + 1].motion.windowID == e.motion.windowID && events[i + 1].motion.state == e.motion.state)
            continue;
        events[kept++] = e;
    }
    return kept;
}

// Shows what changed, then sleeps on SDL's queue until an event arrives or
// the wait (cut to the next timer) is over.
void Driver::WaitForInput(DWORD timeout) {
    Present();
    HandleWhatCame();
    if (detail::MessageAvailable()) return;
    const DWORD wait = detail::UntilNextTimer(timeout);
    if (wait == 0) return;
    // SDL cannot wait for some events only, and a pointer reporting a
    // thousand times a second would wake the program as often: a timed wait
    // that does not ask for mouse moves sleeps to its end and then reads all
    // that came, its moves merged into one.
    if (wait != INFINITE && !detail::WaitWakesOnMouseMoves()) {
        SDL_Delay(wait);
        HandleWhatCame();
        return;
    }
    SDL_Event e;
    for (;;) {
        // An endless wait closes a silent sound device; while a sound still
        // plays it looks again every tenth of a second.
        const bool playing = wait == INFINITE && m_sound.SuspendIfSilent();
        const int ms = playing ? 100 : wait == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(wait, 0x7FFFFFFF));
        if (SDL_WaitEventTimeout(&e, ms)) {
            Handle(e);
            HandleWhatCame();
            return;
        }
        if (!playing) return;
    }
}

void Driver::WindowChanged(detail::Window*) {
    if (!m_shown)
        if (HWND main = ShownMainWindow()) ShowMainWindow(main);
    m_shownPicture.Whole();
}

void Driver::WindowAreaChanged(detail::Window*, const RECT& picture) { m_shownPicture.Area(picture); }

UINT Driver::WaveDevices() { return m_sound.IsOpen() ? 1 : 0; }

BOOL Driver::PlaySound(const void* wave, DWORD flags) { return m_sound.Play(wave, flags); }

RECT Driver::WorkArea() {
    const RECT picture = PictureRect();
    return {picture.left, picture.top, picture.left + m_picture.width, picture.top + m_picture.height};
}

// The opener runs with what the program holds open: none of it is the
// opener's business (font files, the display's sockets, pipes of libraries or
// of whoever started the program), so all but stdin, stdout and stderr close
// on exec.
bool Driver::OpenDocument(const std::string& hostPath) {
    CloseOnExecAbove2();
    return SDL_OpenURL(FileUrl(hostPath).c_str()) == 0;
}

void Driver::ShowMainWindow(HWND main) {
    SDL_SetWindowTitle(m_window, WindowTitle(main).c_str());
    if (SDL_Surface* icon = m_iconGroup ? LoadIconSurface(m_iconGroup) : nullptr) {
        SDL_SetWindowIcon(m_window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_ShowWindow(m_window);
    if (m_fullscreen) SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RaiseWindow(m_window);
    m_shown = true;
    m_redraw = true;
}

void Driver::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        CloseRequested();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e.key);
        break;
    case SDL_MOUSEMOTION:
        HandleMouse(e.motion.x, e.motion.y, WM_MOUSEMOVE);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            HandleMouse(e.button.x, e.button.y, e.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        break;
    default:
        break;
    }
}

// The SDL window stands for the main window and every window over it.
void Driver::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_redraw = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        InjectMouseLeave();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusLost();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        FocusGained();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Minimized();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Restored();
        m_redraw = true;
        break;
    default:
        break;
    }
}

// Ctrl+1..4 and Alt+Enter or F11 belong to the window itself; other keys go
// to the window with the focus, as the system sends them.
void Driver::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const Uint16 mods = key.keysym.mod;
    if ((mods & KMOD_CTRL) && k >= SDLK_1 && k <= SDLK_4) {
        if (key.type == SDL_KEYDOWN) SetScale(k - SDLK_0);
        return;
    }
    if (k == SDLK_F11 || ((mods & KMOD_ALT) && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (key.type == SDL_KEYDOWN && !key.repeat) ToggleFullscreen();
        return;
    }
    InjectKey(VirtualKey(k), key.type == SDL_KEYDOWN, key.repeat != 0);
}

void Driver::HandleMouse(int x, int y, UINT message) {
    int ow, oh;
    OutputSize(&ow, &oh);
    int ww, wh;
    SDL_GetWindowSize(m_window, &ww, &wh);
    // Mouse positions are in window points; the picture is placed in output pixels.
    const int px = ww > 0 ? x * ow / ww : x, py = wh > 0 ? y * oh / wh : y;
    InjectMouse(ToClient(PlaceClient(m_picture, ow, oh, m_fullscreen, m_scale), px, py), message);
}

POINT ToClient(const Placement& p, int x, int y) {
    return {DivideDown(x - p.x, p.scale), DivideDown(y - p.y, p.scale)};
}

// The largest scale whose window, with the frame the window manager gives
// it, fits the usable area of the display the window is on now: worked out
// at every choice, so a new resolution, work area or display counts.
int Driver::LargestScale() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) return 1;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (m_fullscreen || SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return FittingScale(m_picture, usable.w - left - right, usable.h - top - bottom);
}

// A scale whose window would not fit is refused: nothing changes.
void Driver::SetScale(int scale) {
    if (scale < 1 || scale > MAX_SCALE || scale > LargestScale()) return;
    m_scale = scale;
    if (!m_fullscreen) SDL_SetWindowSize(m_window, m_picture.width * m_scale, m_picture.height * m_scale);
    m_redraw = true;
    SaveDisplayChoice({m_scale, m_fullscreen});
}

// Back in a window the scale is the one chosen, unless the display no longer
// has room for it: then the largest that fits.
void Driver::ToggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!m_fullscreen) {
        m_scale = std::min(m_scale, LargestScale());
        SDL_SetWindowSize(m_window, m_picture.width * m_scale, m_picture.height * m_scale);
    }
    m_redraw = true;
    SaveDisplayChoice({m_scale, m_fullscreen});
}

void Driver::OutputSize(int* width, int* height) { SDL_GetWindowSizeInPixels(m_window, width, height); }

SDL_Rect PutScaled(const Uint32* picture, int pictureWidth, const RECT& area, const Placement& p, const Pixels& out) {
    const int s = p.scale;
    // The client pixels whose blocks meet the output, inside the area.
    const int left = std::max<int>(area.left, DivideDown(-p.x, s)), top = std::max<int>(area.top, DivideDown(-p.y, s));
    const int right = std::min<int>(area.right, DivideDown(out.width - p.x + s - 1, s));
    const int bottom = std::min<int>(area.bottom, DivideDown(out.height - p.y + s - 1, s));
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    const SDL_Rect r = {std::max(0, p.x + left * s), std::max(0, p.y + top * s),
                        std::min(out.width, p.x + right * s) - std::max(0, p.x + left * s),
                        std::min(out.height, p.y + bottom * s) - std::max(0, p.y + top * s)};
    for (int oy = r.y; oy < r.y + r.h; ++oy) {
        Uint32* to = out.pixels + static_cast<size_t>(oy) * out.pitch;
        const int y = DivideDown(oy - p.y, s);
        // Every row of a block is its first one again.
        if (oy > r.y && DivideDown(oy - 1 - p.y, s) == y) {
            std::memcpy(to + r.x, to - out.pitch + r.x, static_cast<size_t>(r.w) * 4);
            continue;
        }
        const Uint32* from = picture + static_cast<size_t>(y) * pictureWidth;
        if (s == 1) {
            std::memcpy(to + r.x, from + (r.x - p.x), static_cast<size_t>(r.w) * 4);
            continue;
        }
        for (int ox = r.x; ox < r.x + r.w; ++ox) to[ox] = from[DivideDown(ox - p.x, s)];
    }
    return r;
}

// Where the pixels go: the window's own when they are 0xRRGGBB, else a
// surface of that format the window's size, blitted to it (SDL converts).
SDL_Surface* Driver::Target(SDL_Surface* window) {
    const Uint32 format = window->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return window;
    if (!m_staging || m_staging->w != window->w || m_staging->h != window->h) {
        if (m_staging) SDL_FreeSurface(m_staging);
        m_staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return m_staging;
}

// Only what changed, composed, goes to the window's pixels, at the window's
// scale, and only those rectangles are shown; a frame that changed nothing
// shows nothing. After the window itself changed (exposed, resized, a new
// scale) all of it is drawn.
void Driver::Present() {
    if (!m_shown) return;
    RECT areas[ShownPicture::MAX_RECTS];
    const int count = m_shownPicture.Pending() ? m_shownPicture.Take(areas) : 0;
    if (count == 0 && !m_redraw) return;
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    SDL_Surface* target = window ? Target(window) : nullptr;
    if (!target) return;
    int ow, oh;
    OutputSize(&ow, &oh);
    ow = std::min(ow, target->w);
    oh = std::min(oh, target->h);
    const Placement p = PlaceClient(m_picture, ow, oh, m_fullscreen, m_scale);
    const Pixels out = {static_cast<Uint32*>(target->pixels), target->w, target->h, target->pitch / 4};
    SDL_Rect shown[ShownPicture::MAX_RECTS];
    int rects = 0;
    if (m_redraw) {
        m_redraw = false;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        PutScaled(m_shownPicture.Shown(), m_picture.width, {0, 0, m_picture.width, m_picture.height}, p, out);
        shown[rects++] = {0, 0, target->w, target->h};
    } else {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect r = PutScaled(m_shownPicture.Shown(), m_picture.width, areas[i], p, out);
            if (r.w > 0 && r.h > 0) shown[rects++] = r;
        }
    }
    if (target != window)
        for (int i = 0; i < rects; ++i) {
            SDL_Rect to = shown[i];
            SDL_BlitSurface(target, &shown[i], window, &to);
        }
    if (rects > 0) SDL_UpdateWindowSurfaceRects(m_window, shown, rects);
}

}  // namespace host::sdl
