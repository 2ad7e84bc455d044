// COM: the thread's initialisation count and concurrency model.
#include "platform/host/core/state.h"
#include "platform/host/host.h"

using namespace host::detail;

namespace host {

int ComInitCount() { return S().comInits; }
DWORD ComFlags() { return S().comFlags; }

}  // namespace host

// The first successful call fixes the thread's concurrency model; a later
// call asking for the other one fails and needs no CoUninitialize.
HRESULT CoInitializeEx(LPVOID, DWORD flags) {
    const DWORD model = flags & COINIT_APARTMENTTHREADED;
    if (S().comInits > 0) {
        if ((S().comFlags & COINIT_APARTMENTTHREADED) != model) return RPC_E_CHANGED_MODE;
        ++S().comInits;
        return S_FALSE;
    }
    S().comInits = 1;
    S().comFlags = flags;
    return S_OK;
}

void CoUninitialize() {
    if (S().comInits > 0) --S().comInits;
}
