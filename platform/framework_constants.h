// Numbers shared by the dialog framework and its users: command ids, messages, check states,
// message-box, menu and file-dialog flags, control styles and system metrics. They are the
// desktop API's own: on Windows the system's headers give them, elsewhere they are defined here
// with the same values, so ids and flags read the same on both.
#pragma once

#ifdef _WIN32

#include "platform/win32/windows_api.h"

#else

// Commands that every dialog knows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Messages a dialog's message map can route.
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_ICONERASEBKGND = 0x0027;
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_TIMER = 0x0113;
// Sent when local files are dropped onto a dialog that accepts them; wParam is an HDROP.
inline constexpr unsigned WM_DROPFILES = 0x0233;

// Notification carried by WM_COMMAND when a button is clicked.
inline constexpr unsigned BN_CLICKED = 0;

// System-menu commands.
inline constexpr unsigned SC_CLOSE = 0xF060;

// Button check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Message-box styles.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Menu item flags.
inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_SEPARATOR = 0x0800;

// File-dialog flags.
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr unsigned OFN_HIDEREADONLY = 0x0004;

// Control styles beyond what a control's kind implies.
inline constexpr unsigned WS_TABSTOP = 0x00010000;
inline constexpr unsigned WS_GROUP = 0x00020000;  // starts a group that runs to the next WS_GROUP
inline constexpr unsigned SS_NOPREFIX = 0x00000080;

// System metrics.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

#endif

// The system uses the low four bits of a system-menu command id itself.
inline constexpr unsigned SC_COMMAND_MASK = 0xFFF0;
