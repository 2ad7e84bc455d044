#include "app/replay_session.h"

#include "app/app.h"
#include "app/options.h"
#include "game/settings.h"
#include "game/trace.h"
#include "gfx/surface.h"

#include <cstdio>
#include <cstring>

namespace {

enum MatchRecord { RECORD_NONE, RECORD_RECORDING, RECORD_PLAYING };

char s_recordPath[APP_DIR_SIZE];
char s_tracePath[APP_DIR_SIZE];
bool s_pending;
MatchRecord s_record;
uint32_t s_nextFrame;
CTraceHash s_trace;
// The bytes of a replay file as read, checked before they become g_playback.
uint8_t s_fileBytes[REPLAY_MAX_SIZE + 1];

// Over the window while there is one (at the program's end it is gone).
void Report(const char* what, const char* path, const char* why) {
    char text[APP_DIR_SIZE * 2];
    std::snprintf(text, sizeof text, "%s\n%s\n%s.", what, path, why);
    MessageBoxA(IsWindow(g_hWnd) ? g_hWnd : nullptr, text, "Velmora", MB_OK | MB_ICONERROR);
}

bool ReadWholeFile(const char* path, uint8_t* buffer, size_t capacity, size_t* size) {
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    size_t total = 0;
    bool ok = true;
    while (total < capacity) {
        const DWORD want = static_cast<DWORD>(capacity - total < 65536 ? capacity - total : 65536);
        DWORD got = 0;
        if (!ReadFile(file, buffer + total, want, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        total += got;
    }
    CloseHandle(file);
    *size = total;
    return ok;
}

// Written beside the file and moved over it, so a failed write never leaves
// a damaged replay where a good one was; the copy is the process's own, so
// two programs ending a match at once each move a whole file.
bool WriteWholeFile(const char* path, const void* data, size_t size) {
    char temporary[APP_DIR_SIZE + 24];
    const unsigned long process = GetCurrentProcessId();
    if (std::snprintf(temporary, sizeof temporary, "%s.%lu.new", path, process) >= static_cast<int>(sizeof temporary))
        return false;
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        const DWORD want = static_cast<DWORD>(size - done < 65536 ? size - done : 65536);
        DWORD wrote = 0;
        ok = WriteFile(file, bytes + done, want, &wrote, nullptr) && wrote == want;
        done += wrote;
    }
    // What the disk refuses may show only as the buffers go out.
    ok = ok && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    if (ok) ok = MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!ok) DeleteFileA(temporary);
    return ok;
}

void WriteTrace(uint32_t frames, uint64_t trace, uint64_t picture) {
    if (s_tracePath[0] == '\0') return;
    char text[128];
    const int n = std::snprintf(text, sizeof text, "frames %u\ntrace %016llx\npicture %016llx\n", frames,
                                static_cast<unsigned long long>(trace), static_cast<unsigned long long>(picture));
    if (!WriteWholeFile(s_tracePath, text, static_cast<size_t>(n)))
        Report("Velmora cannot write the trace", s_tracePath, "The file cannot be written");
}

void LoadReplay(const char* path) {
    size_t size = 0;
    if (!ReadWholeFile(path, s_fileBytes, sizeof s_fileBytes, &size)) {
        Report("Velmora cannot open the replay", path, "The file cannot be read");
        return;
    }
    const ReplayError error = size > REPLAY_MAX_SIZE ? REPLAY_TOO_LONG : g_playback.Load(s_fileBytes, size);
    if (error != REPLAY_OK) {
        Report("Velmora cannot play the replay", path, ReplayErrorText(error));
        return;
    }
    s_pending = true;
}

}  // namespace

void ResetReplaySession() {
    s_recordPath[0] = s_tracePath[0] = '\0';
    s_pending = false;
    s_record = RECORD_NONE;
    s_nextFrame = 0;
    s_trace = CTraceHash{};
}

void PrepareReplaySession(const char* commandLine) {
    const ProgramOptions options = ReadOptions(commandLine);
    // The other actions end the program before it starts.
    if (options.action != OPTIONS_PLAY) return;
    std::memcpy(s_recordPath, options.record, sizeof s_recordPath);
    std::memcpy(s_tracePath, options.trace, sizeof s_tracePath);
    if (options.replay[0] != '\0') LoadReplay(options.replay);
}

bool ReplayPending() { return s_pending; }
bool PlayingReplay() { return s_record == RECORD_PLAYING; }
bool ReplayRunOut() { return s_record == RECORD_PLAYING && s_nextFrame == g_playback.Frames(); }

void ApplyReplaySettings() {
    const ReplaySettings& s = g_playback.Settings();
    g_comLevel = s.comLevel;
    g_gameSpeed = s.gameSpeed;
    g_matchLength = s.matchLength;
    g_soundOn = s.soundOn;
}

void BeginMatchRecord() {
    s_trace = CTraceHash{};
    s_nextFrame = 0;
    if (s_pending) {
        s_pending = false;
        s_record = RECORD_PLAYING;
        g_inputReplayed = true;
        return;
    }
    s_record = RECORD_RECORDING;
    g_recording.Begin({g_comLevel, g_gameSpeed, g_matchLength, g_soundOn});
}

void TakeFrameInput() {
    if (s_record == RECORD_PLAYING) {
        if (s_nextFrame < g_playback.Frames()) g_input = g_playback.Frame(s_nextFrame++);
    } else if (s_record == RECORD_RECORDING) {
        g_recording.Append(g_input);
    }
}

void TraceFrame() {
    if (s_record != RECORD_NONE) HashFrameState(s_trace);
}

void EndMatchRecord() {
    const MatchRecord record = s_record;
    s_record = RECORD_NONE;
    g_inputReplayed = false;
    if (record == RECORD_NONE) return;
    const uint64_t picture = PictureHash();
    if (record == RECORD_PLAYING) {
        WriteTrace(s_nextFrame, s_trace.Value(), picture);
        // Played to its end in another build or version, a replay that comes
        // out differently shows that the two do not play the same game. The
        // last picture also shows the round files beside the program, which
        // are no part of the match: the checks of the builds compare it, the
        // player is not warned about it.
        if (s_nextFrame == g_playback.Frames() && s_trace.Value() != g_playback.TraceHash())
            MessageBoxA(g_hWnd, "This replay played differently from the match that was recorded.", "Velmora",
                        MB_OK | MB_ICONWARNING);
        return;
    }
    WriteTrace(g_recording.Frames(), s_trace.Value(), picture);
    if (g_recording.Full()) return;
    g_recording.Finish(s_trace.Value(), picture);
    char path[APP_DIR_SIZE];
    if (LastMatchPath(path, sizeof path) && !WriteWholeFile(path, g_recording.Bytes(), g_recording.Size()))
        Report("Velmora cannot keep the last match", path, "The file cannot be written");
    if (s_recordPath[0] != '\0' && !WriteWholeFile(s_recordPath, g_recording.Bytes(), g_recording.Size()))
        Report("Velmora cannot save the replay", s_recordPath, "The file cannot be written");
}

bool LastMatchPath(char* path, size_t size) {
    char folder[APP_DIR_SIZE];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder))) return false;
    const int n = std::snprintf(path, size, "%s\\Velmora", folder);
    if (n < 0 || static_cast<size_t>(n) >= size) return false;
    CreateDirectoryA(path, nullptr);  // or it is there already
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    const int m = std::snprintf(path, size, "%s\\Velmora\\last-match.vrp", folder);
    return m > 0 && static_cast<size_t>(m) < size;
}

uint64_t PictureHash() {
    CTraceHash hash;
    if (!g_backBuffer.bits) return hash.Value();
    for (int32_t y = 0; y < g_backBuffer.Height(); ++y) {
        const uint8_t* row = g_backBuffer.PixelAt(0, y);
        for (int32_t x = 0; x + 8 <= g_backBuffer.Width(); x += 8) {
            uint64_t eight;
            std::memcpy(&eight, row + x, sizeof eight);
            hash.Add(eight);
        }
    }
    for (const PALETTEENTRY& e : g_palette.logPalette.entries)
        hash.Add(uint64_t{e.peRed} | uint64_t{e.peGreen} << 8 | uint64_t{e.peBlue} << 16);
    return hash.Value();
}
