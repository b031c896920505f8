// How the program names itself to the desktop on the Qt backend. Internal to the platform
// layer; the tests' application object names itself the same way.
#pragma once

// Before Qt's application object exists: the window class (WM_CLASS's second string), which a
// dock matches against the menu entry's StartupWMClass, and the menu entry's name, which Qt
// gives the desktop as the Wayland app id and beside each window.
void NameProgramToTheDesktop();
