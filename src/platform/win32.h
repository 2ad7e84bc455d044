// The one Win32 include of every game file.
// Windows builds get the system headers; every other build gets the host
// stand-in, which declares exactly the calls the game uses.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <mmsystem.h>
#include <shellapi.h>
#include <windows.h>
#else
#include "host/winapi.h"
#endif
