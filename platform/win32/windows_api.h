// The one way into the Windows API for the whole tree. The build defines UNICODE, so every
// name with an A and a W form (FindResource, LoadString, SendMessage, ...) means the W form,
// and WIN32_LEAN_AND_MEAN and NOMINMAX keep out what the program does not use.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
