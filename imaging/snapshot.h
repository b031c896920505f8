// The Save command: what the view shows, as an uncompressed 24-bit BMP file under a proposed
// numbered name.
#pragma once

#include <cstdint>

class CWnd;

// Numbers the names proposed while each filter is shown; never reset, never stored.
extern std::int32_t g_nCpuSnapshotCount;
extern std::int32_t g_nGpuSnapshotCount;

// Advances the current mode's counter, proposes "Contoura_CPU_<n>.bmp" or
// "Contoura_GPU_<n>.bmp" in a Save As dialog and writes the view's back buffer, as the last
// frame left it, to the chosen file, at the view's device pixels. The file's width is the
// view's rounded up to a multiple of 4; the columns beyond the view are black. A file that cannot
// be written shows "BMP Saving failed" and is left as it was.
void SaveViewSnapshot(bool cpuMode, const CWnd& view);
