// The program's own resources (bitmaps, shader text, strings, icons), embedded in the
// executable and looked up by type and id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::string_view RT_BITMAP = "RT_BITMAP";
inline constexpr std::string_view RT_GROUP_ICON = "RT_GROUP_ICON";
inline constexpr std::string_view RT_STRING = "RT_STRING";

// The bytes of the resource, valid as long as the program runs; nothing when there is none.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int id);

// The string resource's text; empty when there is none.
std::string LoadString(int id);

// Where a resource lives among the embedded files (for the platform layer).
std::string ResourcePath(std::string_view type, int id);
