// Sound: the wave devices and PlaySoundA, passed to the driver, and the count
// of the system's beeps.
#include "platform/host/core/state.h"
#include "platform/host/driver.h"
#include "platform/host/host.h"

using namespace host::detail;

namespace host {

void SetWaveDevices(UINT count) { S().waveDevices = count; }

const std::vector<SoundCall>& SoundCalls() { return S().soundCalls; }
void ClearSoundCalls() { S().soundCalls.clear(); }

int Beeps() { return S().beeps; }

}  // namespace host

UINT waveOutGetNumDevs() { return host::CurrentDriver().WaveDevices(); }

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) { return host::CurrentDriver().PlaySound(sound, flags); }
