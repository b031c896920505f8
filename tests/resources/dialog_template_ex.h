// A dialog template resource in the system's extended binary form (DLGTEMPLATEEX), read field
// by field so that tests can compare it with the template data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A field that is either a 16-bit number or a name: a menu, a class or a text.
struct NameOrOrdinal {
    std::optional<std::uint16_t> ordinal;
    std::string name;  // UTF-8; empty for a number or for no name at all
    bool operator==(const NameOrOrdinal&) const = default;
};

struct DialogItemEx {
    std::uint32_t helpId = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::int32_t id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
    std::uint16_t creationDataBytes = 0;
    bool operator==(const DialogItemEx&) const = default;
};

struct DialogTemplateEx {
    std::uint32_t helpId = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::string title;
    // The font fields, present when the style has DS_SETFONT.
    int pointSize = 0;
    int weight = 0;
    bool italic = false;
    int charset = 0;
    std::string typeface;
    std::vector<DialogItemEx> items;
    bool operator==(const DialogTemplateEx&) const = default;
};

// The template these bytes hold; nothing when they are not one whole extended template.
std::optional<DialogTemplateEx> ParseDialogTemplateEx(std::span<const std::uint8_t> bytes);
