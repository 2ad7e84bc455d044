#include "app/app.h"
#include "app/options.h"
#include "app/program_folder.h"
#include "app/replay_session.h"
#include "sound/sound.h"

namespace {

// The shell may hand HELP's ShellExecuteA to extensions that need COM in a
// single-threaded apartment on the calling thread; one for the whole run.
class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_result;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // --help, --version and a wrong option answer before any window opens.
    if (const ProgramOptions options = ReadOptions(GetCommandLineA()); options.action != OPTIONS_PLAY)
        return AnswerOptions(options);
    const ComApartment com;
    ReadProgramDirectory();
    g_hWnd = CreateMainWindow(instance, showCommand);
    // Without a window there is nothing to show and nothing could end the loop.
    if (!g_hWnd) return 0;
    InitDefaults();
    PrepareReplaySession(GetCommandLineA());
    RunMainLoop();
    // EXIT or closing the window ends a match too.
    EndMatchRecord();
    StopSound();
    return 0;
}
