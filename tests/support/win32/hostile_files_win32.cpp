// The Win32 build has no writer of JPEG files or of PNG files in other pixel formats than
// 8-bit RGB: its table holds the other cases only.
#include "tests/support/hostile_files_parts.h"

void AddQtWrittenCases(std::vector<HostileFile>&) {}
