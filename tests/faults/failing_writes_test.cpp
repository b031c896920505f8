// Saving when the writes fail after the file is open: the process may write no file longer
// than a limit (RLIMIT_FSIZE, with SIGXFSZ ignored, so writes beyond it fail with EFBIG). The
// save says "BMP Saving failed", the file the user chose is byte for byte as it was, and
// nothing is left beside it; only a limit the whole file fits under lets the save through.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "resources/resource_ids.h"
#include "tests/faults/dialog_state.h"
#include "tests/imaging/file_bytes.h"
#include "tests/support/temp_path.h"

namespace {

using Strings = std::vector<std::string>;

// While alive, this process can write no file beyond the limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = SIG_DFL;
    bool m_set = false;
};

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct WriteLimitCase {
    const char* name;
    // The limit, given the size the snapshot file would have.
    std::function<rlim_t(rlim_t fileBytes)> limit;
    bool targetExists;
};

void PrintTo(const WriteLimitCase& c, std::ostream* out) {
    *out << c.name << (c.targetExists ? ", over an existing file" : ", as a new file");
}

class SavingWhileWritesFail : public testing::TestWithParam<WriteLimitCase> {};

TEST_P(SavingWhileWritesFail, SaysSoAndLeavesTheChosenFileAsItWas) {
    const WriteLimitCase& c = GetParam();
    MessageBoxRecorder messages(IDYES);  // yes, replace it
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto folder = UniqueTempPath("folder");
    std::filesystem::create_directories(folder);
    const auto path = folder / "snapshot.bmp";
    std::vector<std::uint8_t> earlier(5000);
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        earlier[i] = std::uint8_t(i * 7);
    }
    if (c.targetExists) {
        WriteFileBytes(path, earlier);
    }
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        ASSERT_TRUE(WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY)));
        const Rect view = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
        const rlim_t fileBytes = 54 + rlim_t((view.right + 3) / 4 * 4) * view.bottom * 3;
        files.Answer(path);
        {
            FileSizeLimit limit(c.limit(fileBytes));
            ASSERT_TRUE(limit.IsSet());
            ClickControl(dialog, IDC_SAVE);
        }
        EXPECT_TRUE(IsShown(dialog));
        // The question whether to replace the file comes first when there is one.
        const std::size_t questions = c.targetExists ? 1 : 0;
        if (c.limit(fileBytes) >= fileBytes) {
            EXPECT_EQ(messages.Texts().size(), questions);
            EXPECT_EQ(std::filesystem::file_size(path), fileBytes);
            return;
        }
        ASSERT_EQ(messages.Texts().size(), questions + 1);
        EXPECT_EQ(messages.Texts().back(), "BMP Saving failed");
        if (c.targetExists) {
            EXPECT_TRUE(ReadFileBytes(path) == earlier);
            EXPECT_EQ(FolderEntries(folder), Strings{"snapshot.bmp"});
        } else {
            EXPECT_EQ(FolderEntries(folder), Strings{});
        }
    });
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SavingWhileWritesFail,
    testing::Values(
        WriteLimitCase{"NothingFits", [](rlim_t) { return rlim_t(0); }, true},
        WriteLimitCase{"InTheHeader", [](rlim_t) { return rlim_t(20); }, true},
        WriteLimitCase{"JustTheHeader", [](rlim_t) { return rlim_t(54); }, true},
        WriteLimitCase{"InThePixels", [](rlim_t bytes) { return bytes / 2; }, true},
        WriteLimitCase{"AllButTheLastByte", [](rlim_t bytes) { return bytes - 1; }, true},
        WriteLimitCase{"InThePixelsOfANewFile", [](rlim_t bytes) { return bytes / 2; }, false},
        WriteLimitCase{"TheWholeFileFits", [](rlim_t bytes) { return bytes; }, true}),
    [](const testing::TestParamInfo<WriteLimitCase>& info) { return info.param.name; });

}  // namespace
