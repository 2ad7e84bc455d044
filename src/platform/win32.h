// The one Win32 include of every game file.
// Windows builds get the system headers; every other build gets the host
// stand-in, which declares exactly the calls the game and its tests use.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the others need its types.
#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#else
#include "host/winapi.h"
#endif
