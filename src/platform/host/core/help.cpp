// Help: WinHelpA and ShellExecuteA's "open", recorded, the document opened
// by the driver.
#include "platform/host/core/file.h"
#include "platform/host/core/state.h"
#include "platform/host/driver.h"
#include "platform/host/host.h"

#include <cstring>

using namespace host::detail;

namespace host {

const std::vector<HelpCall>& HelpCalls() { return S().helpCalls; }
void ClearHelpCalls() { S().helpCalls.clear(); }

}  // namespace host

namespace {

bool InApartment() { return S().comInits > 0 && (S().comFlags & COINIT_APARTMENTTHREADED) != 0; }

}  // namespace

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
    S().helpCalls.push_back({"WinHelpA", helpFile ? helpFile : "", command, InApartment()});
    return TRUE;
}

// A failure is recorded like a success: the call was made, nothing opened.
HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
    S().helpCalls.push_back(
        {std::string("ShellExecuteA ") + (operation ? operation : ""), file ? file : "", 0, InApartment()});
    // Above 32 means success; 31 is "no program to open it with".
    if (ConsumeFailure("ShellExecuteA")) return reinterpret_cast<HINSTANCE>(intptr_t{SE_ERR_FNF});
    const bool opened = file && host::CurrentDriver().OpenDocument(HostPath(file));
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(opened ? 33 : 31));
}
