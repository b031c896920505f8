// Ids of the program's resources, controls and commands.
#pragma once

// Dialog templates.
inline constexpr int IDD_ABOUT = 100;
inline constexpr int IDD_MAIN = 102;

// Strings.
inline constexpr int IDS_ABOUT = 101;  // the system menu's About item

// Icons, bitmaps and data.
inline constexpr int IDI_MAIN = 128;
inline constexpr int IDR_SHADER = 128;   // type "IDR_DATA": the edge shader's source text
inline constexpr int IDB_DEFAULT = 130;  // the built-in picture

// Controls of the main dialog.
inline constexpr int IDC_ABOUT = 1000;
inline constexpr int IDC_DISPLAY = 1001;
inline constexpr int IDC_CPU = 1002;
inline constexpr int IDC_GPU = 1003;
inline constexpr int IDC_SAVE = 1004;
inline constexpr int IDC_CARTOON = 1005;

// System-menu commands; the low four bits are the system's.
inline constexpr unsigned IDM_ABOUT = 0x0010;
