// Links are followed by hand only to find the name at the end of a chain that leads nowhere
// yet; a loop is left to the system to find, so that it is refused with the system's words
// and after as many hops as the system takes.

#include "imaging/file_replacer_target.h"

#include <system_error>

#include "platform/replace_file.h"

namespace {

// Links followed to the name of a file that does not exist yet; the Linux kernel's MAXSYMLINKS.
constexpr int kMaxLinkHops = 40;

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
            return current;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(current, error);
        if (error) {
            return current;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current;
}

// No entry at the name, or a folder on the way to it is missing or no folder: the folder's
// check says which.
bool IsAbsence(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

bool CheckFolder(const std::filesystem::path& folder, std::string& reason) {
    std::string why;
    switch (CheckFolderAccess(folder, why)) {
        case FolderAccess::kTakesNewFiles:
            return true;
        case FolderAccess::kMissing:
            reason = "there is no folder " + folder.string() + " (" + why + ")";
            return false;
        case FolderAccess::kNotAFolder:
            reason = folder.string() + " is not a folder";
            return false;
        case FolderAccess::kClosed:
            reason = "cannot create files in " + folder.string() + ": " + why;
            return false;
    }
    return false;
}

}  // namespace

bool FindReplaceTarget(const std::filesystem::path& target, ReplaceTarget& found,
                       std::string& reason) {
    if (target.empty()) {
        reason = "the name is empty";
        return false;
    }
    std::error_code error;
    const std::filesystem::file_status entry = std::filesystem::symlink_status(target, error);
    if (error && !IsAbsence(error)) {
        reason = error.message();
        return false;
    }
    found.file = target;
    if (std::filesystem::is_symlink(entry)) {
        static_cast<void>(std::filesystem::status(target, error));
        if (error && !IsAbsence(error)) {
            reason = error.message();  // a loop: "Too many levels of symbolic links"
            return false;
        }
        found.file = FollowLinks(target);
    }
    found.folder = found.file.has_parent_path() ? found.file.parent_path() : ".";
    if (!CheckFolder(found.folder, reason)) {
        return false;
    }
    const std::filesystem::file_status existing = std::filesystem::status(found.file, error);
    if (error && !IsAbsence(error)) {
        reason = error.message();
        return false;
    }
    found.exists = std::filesystem::exists(existing);
    // Named only when links led elsewhere.
    const std::string it = found.file == target ? "it" : found.file.string();
    if (std::filesystem::is_directory(existing)) {
        reason = it + " is a folder";
        return false;
    }
    if (found.exists && !std::filesystem::is_regular_file(existing)) {
        reason = it + " is not a regular file";
        return false;
    }
    return true;
}
