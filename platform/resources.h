// The program's own resources (bitmaps, shader text, strings, icons), embedded in the
// executable and looked up by type and id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/framework_constants.h"

#ifndef _WIN32
// The system's resource types; on Windows its headers define them as numbered types.
inline constexpr std::string_view RT_BITMAP = "RT_BITMAP";
inline constexpr std::string_view RT_GROUP_ICON = "RT_GROUP_ICON";
inline constexpr std::string_view RT_STRING = "RT_STRING";
#endif

// The bytes of the resource of a type named by the program ("IDR_DATA"), valid as long as the
// program runs; nothing when there is none.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int id);

#ifdef _WIN32
// The same for one of the system's numbered types (RT_BITMAP, ...).
std::optional<std::span<const std::uint8_t>> FindResource(const wchar_t* type, int id);
#endif

// The string resource's text, in UTF-8; empty when there is none.
std::string LoadString(int id);
