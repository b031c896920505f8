// The Win32 file calls. The step that puts the new file in place is one rename,
// MoveFileExW with MOVEFILE_REPLACE_EXISTING: ReplaceFileW would keep more of the old file
// (its ACL, its creation time) but takes the old name away before it gives it to the new
// file, and when its last step fails it leaves neither under that name.

#include "platform/replace_file.h"

#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"

namespace {

// What a replaced file keeps of its attributes. Read-only is not among them: a read-only file
// is never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Bytes handed to one WriteFile, whose count is 32 bits.
constexpr std::size_t kMostBytesPerWrite = 1 << 30;

bool Fail(std::string& reason) {
    reason = SystemMessage(GetLastError());
    return false;
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

NewFile::~NewFile() {
    if (IsOpen()) {
        CloseHandle(Handle(m_handle));
    }
}

NewFileOutcome NewFile::Make(const std::filesystem::path& path, std::string& reason) {
    // Nothing else reads or writes the file before it is complete; deleting is shared, so that
    // the console's Ctrl+C can remove it while a worker still writes.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        Fail(reason);
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                   ? NewFileOutcome::kNameTaken
                   : NewFileOutcome::kFailed;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    m_bUnnamed = false;
    // Until Close the system deletes the file when its handle closes, so that a process
    // killed while it writes leaves nothing; without the mark it would only stay behind.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    m_bDeletedWithItsHandle =
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    return NewFileOutcome::kMade;
}

// Windows has no file without a name.
NewFileOutcome NewFile::MakeUnnamed(const std::filesystem::path&, std::string&) {
    return NewFileOutcome::kUnsupported;
}

NewFileOutcome NewFile::Name(const std::filesystem::path&, std::string& reason) {
    SetLastError(ERROR_NOT_SUPPORTED);
    Fail(reason);
    return NewFileOutcome::kFailed;
}

bool NewFile::TakeAttributesOf(const std::filesystem::path& model, std::string& reason) {
    const DWORD existing = GetFileAttributesW(model.c_str());
    if (existing == INVALID_FILE_ATTRIBUTES) {
        return Fail(reason);
    }
    if ((existing & kKeptAttributes) == 0) {
        return true;
    }
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (existing & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    return SetFileInformationByHandle(Handle(m_handle), FileBasicInfo, &basic, sizeof basic) ||
           Fail(reason);
}

bool NewFile::Write(const void* data, std::size_t size, std::string& reason) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const DWORD chunk =
            static_cast<DWORD>(size < kMostBytesPerWrite ? size : kMostBytesPerWrite);
        DWORD written = 0;
        if (!WriteFile(Handle(m_handle), bytes, chunk, &written, nullptr)) {
            return Fail(reason);
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return Fail(reason);
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool NewFile::FlushToDisk(std::string& reason) {
    return FlushFileBuffers(Handle(m_handle)) || Fail(reason);
}

bool NewFile::Close(std::string& reason) {
    const HANDLE file = Handle(m_handle);
    m_handle = kClosed;
    if (m_bDeletedWithItsHandle) {
        m_bDeletedWithItsHandle = false;
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = FALSE;
        if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition)) {
            Fail(reason);
            CloseHandle(file);
            return false;
        }
    }
    return CloseHandle(file) || Fail(reason);
}

bool MoveOverTarget(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string& reason) {
    // Windows refuses to rename over a read-only file, Wine 8.0 does not: asked first, a
    // read-only file is left alone under both.
    const DWORD existing = GetFileAttributesW(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Fail(reason);
    }
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           Fail(reason);
}

void RemoveLeftover(const std::filesystem::path& path) {
    DeleteFileW(path.c_str());
}

FolderAccess CheckFolderAccess(const std::filesystem::path& folder, std::string& reason) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        Fail(reason);
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                       error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY
                   ? FolderAccess::kMissing
                   : FolderAccess::kClosed;
    }
    // A folder's read-only attribute does not keep files out of it, and its ACL is only known
    // once a file is tried.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderAccess::kTakesNewFiles
                                                        : FolderAccess::kNotAFolder;
}
