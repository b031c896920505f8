// Reading a desktop entry file, for the tests that hold the program to its menu entry.
#pragma once

#include <fstream>
#include <string>

// The value of key in the [Desktop Entry] group of the entry at path; empty when it is missing.
inline std::string DesktopEntryValue(const std::string& path, const std::string& key) {
    std::ifstream file(path);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}
