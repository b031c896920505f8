// The bytes go into an anonymous mapping: one of the file's size when it has one, else one of
// the limit's size whose pages the system provides only as they are written, so that a stream
// of unknown length is never copied to a larger buffer as it grows.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/image_codec.h"
#include "tools/edges/edge_output.h"
#include "tools/edges/picture_input.h"

namespace {

constexpr std::size_t kLimitBytes = std::size_t(kPictureFileLimitMegabytes) << 20;

// Bytes asked of one read; a pipe gives at most what it holds, 64 KB on Linux.
constexpr std::size_t kReadBytes = std::size_t{1} << 24;

class MappedBytes final : public InputBytes {
public:
    MappedBytes(void* mapping, std::size_t mapped) : m_pMapping(mapping), m_mapped(mapped) {}
    ~MappedBytes() override { ::munmap(m_pMapping, m_mapped); }
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    std::span<const std::uint8_t> Bytes() const override {
        return {static_cast<const std::uint8_t*>(m_pMapping), m_size};
    }
    std::uint8_t* Data() { return static_cast<std::uint8_t*>(m_pMapping); }
    std::size_t Mapped() const { return m_mapped; }
    void SetSize(std::size_t size) { m_size = size; }

private:
    void* m_pMapping;
    std::size_t m_mapped;
    std::size_t m_size = 0;
};

class Descriptor {
public:
    explicit Descriptor(int descriptor, bool owned) : m_descriptor(descriptor), m_bOwned(owned) {}
    ~Descriptor() {
        if (m_bOwned && m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
    bool m_bOwned;
};

std::unique_ptr<InputBytes> Fail(std::string& reason, const std::string& why) {
    reason = why;
    return nullptr;
}

std::string LimitReason() {
    return "it is larger than any picture the decoder takes (" +
           std::to_string(kPictureFileLimitMegabytes) + " MB)";
}

}  // namespace

std::unique_ptr<InputBytes> ReadInputBytes(const std::filesystem::path& path, std::string& reason) {
    const bool standardInput = path == kStandardStream;
    if (path.empty()) {
        return Fail(reason, "no file name was given");
    }
    // A FIFO opens once a writer has opened it, as it would for any reader.
    const Descriptor file(
        standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY),
        !standardInput);
    if (file.Get() < 0) {
        return Fail(reason, std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return Fail(reason, std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return Fail(reason, std::strerror(EISDIR));
    }
    // A regular file's size says how much to read, though it may change meanwhile; files of
    // /proc and the like say 0 and are read as streams, to their end or one byte past the
    // limit.
    const bool sized = S_ISREG(status.st_mode) && status.st_size > 0;
    if (sized && std::uint64_t(status.st_size) > kLimitBytes) {
        return Fail(reason, LimitReason());
    }
    const std::size_t capacity = sized ? std::size_t(status.st_size) : kLimitBytes + 1;
    void* mapping = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        return Fail(reason, std::string("no memory to read it into: ") + std::strerror(errno));
    }
    auto bytes = std::make_unique<MappedBytes>(mapping, capacity);
    std::size_t size = 0;
    while (size < capacity) {
        const ssize_t got =
            ::read(file.Get(), bytes->Data() + size, std::min(kReadBytes, capacity - size));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Fail(reason, std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        size += std::size_t(got);
    }
    if (size > kLimitBytes) {
        return Fail(reason, LimitReason());
    }
    if (size == 0) {
        return Fail(reason, standardInput ? "it is empty" : "the file is empty");
    }
    bytes->SetSize(size);
    return bytes;
}
