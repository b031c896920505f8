// Which file a FileReplacer replaces, and whether it can: the name given, or the file the
// symbolic links at it finally name, and the folder that receives the new file.
#pragma once

#include <filesystem>
#include <string>

// The file a write to target replaces.
struct ReplaceTarget {
    std::filesystem::path file;    // target, or where its links lead (which need not exist)
    std::filesystem::path folder;  // the folder of file, "." for a bare name
    bool exists = false;           // a regular file is there, to be replaced
};

// Finds the file behind target. False, with the reason in plain words and the system's own
// ones, when the name is empty, its links go round in a loop, something other than a regular
// file is there, or its folder is missing, is no folder or takes no new file.
bool FindReplaceTarget(const std::filesystem::path& target, ReplaceTarget& found,
                       std::string& reason);
