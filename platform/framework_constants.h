// Numbers shared by the dialog framework and its users: command ids, messages, check states,
// message-box, menu and file-dialog flags. Values are those of the desktop API the program
// was designed against, so ids and flags read the same everywhere.
#pragma once

#include <cstdint>

// Commands that every dialog knows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Messages a dialog's message map can route.
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_ICONERASEBKGND = 0x0027;

// Notification carried by WM_COMMAND when a button is clicked.
inline constexpr unsigned BN_CLICKED = 0;

// System-menu commands; the system uses the low four bits of a command id itself.
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_COMMAND_MASK = 0xFFF0;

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

// System metrics.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
