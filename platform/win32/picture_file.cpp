/*
 * Reads a picture file whole into memory, turning away folders, empty files and files over the
 * caller's limit before any buffer is allocated. FileHandle closes the file on every way out, and
 * Fail words the errors that come from Windows. The caller's vector changes only on success.
 */
#include "platform/win32/picture_file.h"

#include <algorithm>

#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"

namespace {

// Bytes asked of each ReadFile, whose count is 32 bits.
constexpr DWORD kReadBytes = 1 << 24;

// Reads the thread's last error, so no other Windows call may come between the failed one and
// this.
bool Fail(std::string& reason, const std::string& what) {
    reason = what + ": " + SystemMessage(GetLastError());
    return false;
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

}  // namespace

bool ReadPictureFile(const std::filesystem::path& path, std::int64_t mostBytes,
                     std::vector<std::uint8_t>& bytes, std::string& reason) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // CreateFileW refuses a folder too when opened this way, but with a less helpful error. A path
    // whose attributes cannot be read goes on, so that CreateFileW supplies the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "it is a folder, not a picture file";
        return false;
    }
    // Others may go on reading, writing or even deleting the file meanwhile, as they could
    // while Qt's reader reads it on Linux.
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        return Fail(reason, "the file cannot be opened");
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        return Fail(reason, "the file's size cannot be read");
    }
    if (size.QuadPart == 0) {
        reason = "the file is empty";
        return false;
    }
    if (size.QuadPart > mostBytes) {
        reason = "the file is larger than any picture the decoder takes";
        return false;
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    // ReadFile may return less than asked, so done moves on by what came. A file of 40 MiB takes
    // at least three reads: 16, 16 and 8 MiB.
    while (done < content.size()) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(kReadBytes, content.size() - done));
        DWORD got = 0;
        if (!ReadFile(file.Get(), content.data() + done, wanted, &got, nullptr)) {
            return Fail(reason, "the file cannot be read");
        }
        if (got == 0) {
            break;  // the file has become shorter since its size was read
        }
        done += got;
    }
    // Cuts off the zeros left at the end when the file shrank while it was read.
    content.resize(done);
    bytes = std::move(content);
    return true;
}
