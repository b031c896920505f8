// A named file is read as the decoder reads one, with its sharing and its reasons; standard
// input, of unknown length, into a buffer that grows to the limit and one byte past it.

#include <algorithm>
#include <vector>

#include "platform/image_codec.h"
#include "platform/win32/picture_file.h"
#include "platform/win32/system_message.h"
#include "platform/win32/windows_api.h"
#include "tools/edges/edge_output.h"
#include "tools/edges/picture_input.h"

namespace {

constexpr std::size_t kLimitBytes = std::size_t(kPictureFileLimitMegabytes) << 20;

// Bytes asked of one ReadFile, whose count is 32 bits; the buffer's first size.
constexpr DWORD kReadBytes = 1 << 20;

class HeldBytes final : public InputBytes {
public:
    explicit HeldBytes(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::span<const std::uint8_t> Bytes() const override { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::unique_ptr<InputBytes> Fail(std::string& reason, const std::string& why) {
    reason = why;
    return nullptr;
}

std::unique_ptr<InputBytes> ReadStandardInput(std::string& reason) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::vector<std::uint8_t> bytes;
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > kLimitBytes) {
                return Fail(reason, "it is larger than any picture the decoder takes (" +
                                        std::to_string(kPictureFileLimitMegabytes) + " MB)");
            }
            bytes.resize(std::min(std::max<std::size_t>(2 * size, kReadBytes), kLimitBytes + 1));
        }
        DWORD got = 0;
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(kReadBytes, bytes.size() - size));
        if (!ReadFile(input, bytes.data() + size, wanted, &got, nullptr)) {
            // A pipe whose writer has closed it ends with this error rather than with 0 bytes.
            if (GetLastError() != ERROR_BROKEN_PIPE) {
                return Fail(reason, SystemMessage(GetLastError()));
            }
            got = 0;
        }
        if (got == 0) {
            break;
        }
        size += got;
    }
    if (size == 0) {
        return Fail(reason, "it is empty");
    }
    bytes.resize(size);
    return std::make_unique<HeldBytes>(std::move(bytes));
}

}  // namespace

std::unique_ptr<InputBytes> ReadInputBytes(const std::filesystem::path& path, std::string& reason) {
    if (path == kStandardStream) {
        return ReadStandardInput(reason);
    }
    if (path.empty()) {
        return Fail(reason, "no file name was given");
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadPictureFile(path, std::int64_t(kLimitBytes), bytes, reason)) {
        return nullptr;
    }
    return std::make_unique<HeldBytes>(std::move(bytes));
}
