// The built-in picture, IDB_DEFAULT: an 800 x 600 bitmap resource stored as a 40-byte info
// header followed at once by its BGR rows, bottom row first.
#pragma once

#include <cstdint>
#include <vector>

// Copies the built-in picture's pixels out of the resource. False when there is no such
// resource or it is cut short; shows "Onlys supports 24 bit BMPs" when its bit count is not
// 24. The outputs are 0 x 0 and empty unless it returns true.
bool LoadBuiltinImage(std::int32_t& width, std::int32_t& height, std::vector<std::uint8_t>& pixels);
