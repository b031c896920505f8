// The Save command: the proposed numbered names, the file written for the real view at its
// device pixels, and what happens to existing and unwritable files. CTest runs these on screens
// of several scale factors.

#include <gtest/gtest.h>

#include <fstream>

#include "imaging/snapshot.h"
#include "platform/image_codec.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/testable_dialog.h"
#include "tests/imaging/file_bytes.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_path.h"

namespace {

// Rebuilds the file name the Save dialog should propose: Name("CPU", 3) gives
// "Contoura_CPU_3.bmp".
std::string Name(const char* mode, int number) {
    return std::string("Contoura_") + mode + "_" + std::to_string(number) + ".bmp";
}

// Cancelling still uses a number up: two cancelled saves in CPU mode propose two successive names,
// and the GPU count does not move with them.
TEST(SnapshotNames, AreNumberedPerModeAndAdvanceOnCancel) {
    MessageBoxRecorder messages;
    FileDialogScript files;  // every dialog is cancelled
    TestableContouraDlg dialog;
    // The counters are globals that outlive a dialog, so the test measures from their present
    // values; with cpu at 4 the proposals must be 5 and 6.
    const int cpu = g_nCpuSnapshotCount, gpu = g_nGpuSnapshotCount;
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        ClickControl(dialog, IDC_SAVE);
        ClickControl(dialog, IDC_SAVE);
        ClickControl(dialog, IDC_GPU);
        ClickControl(dialog, IDC_SAVE);
    });
    ASSERT_EQ(files.Requests().size(), 3u);
    EXPECT_EQ(files.Requests()[0].initialName, Name("CPU", cpu + 1));
    EXPECT_EQ(files.Requests()[1].initialName, Name("CPU", cpu + 2));
    EXPECT_EQ(files.Requests()[2].initialName, Name("GPU", gpu + 1));
    EXPECT_FALSE(files.Requests()[0].open);
    EXPECT_EQ(files.Requests()[0].defaultExtension, "*.bmp");
    EXPECT_EQ(files.Requests()[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(messages.Texts().empty());
}

// Reads a little-endian number of up to four bytes, highest byte first: the bytes 42 4D at offset
// 0 become 0x4D, then 0x4D42. at() throws if the field runs past the file's end.
std::uint32_t Field(const std::vector<std::uint8_t>& file, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | std::uint8_t(file.at(offset + i));
    }
    return value;
}

// 1 switches to the CPU filter before saving, 0 keeps the filter the dialog starts with.
class SavingTheView : public testing::TestWithParam<int> {};

TEST_P(SavingTheView, WritesItsPixelsUprightWithTheExtraColumnsBlack) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("snapshot.bmp");
    std::filesystem::remove(path);
    std::vector<std::uint8_t> view;
    Rect area;
    RunModal(dialog, [&] {
        if (GetParam() == 1) {
            ClickControl(dialog, IDC_CPU);
        }
        ASSERT_TRUE(WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY)));
        area = dialog.GetDlgItem(IDC_DISPLAY)->GetClientRectInDevicePixels();
        view = ReadBackBuffer(area.right, area.bottom);
        // The answer has to be in place before the click, which opens the file dialog.
        files.Answer(path);
        ClickControl(dialog, IDC_SAVE);
    });
    EXPECT_TRUE(messages.Texts().empty());

    // Rounds the width up to a multiple of 4: 801 becomes 804, 800 stays. Rows of 3-byte pixels
    // then fill whole 4-byte units (804 * 3 = 2412), so BMP needs no row padding and imageSize is
    // exact.
    const int width = (area.right + 3) / 4 * 4, height = area.bottom;
    const std::vector<std::uint8_t> file = ReadFileBytes(path);
    const std::uint32_t imageSize = std::uint32_t(width) * height * 3;
    ASSERT_EQ(file.size(), 54 + imageSize);
    // Offset and expected value of each header field: 14 bytes of file header, then 40 of info
    // header. The positive height at 22 says the rows are stored bottom-up.
    const std::vector<std::pair<std::size_t, std::uint32_t>> fields = {{0, 0x4D42},
                                                                       {2, 54 + imageSize},
                                                                       {6, 0},
                                                                       {8, 0},
                                                                       {10, 54},
                                                                       {14, 40},
                                                                       {18, std::uint32_t(width)},
                                                                       {22, std::uint32_t(height)},
                                                                       {26, 1},
                                                                       {28, 24},
                                                                       {30, 0},
                                                                       {34, imageSize},
                                                                       {38, 0},
                                                                       {42, 0},
                                                                       {46, 0},
                                                                       {50, 0}};
    for (const auto& [offset, value] : fields) {
        // Five fields are two bytes long and the other eleven four, 54 bytes together, so the
        // whole header is checked.
        const int size =
            offset == 0 || offset == 6 || offset == 8 || offset == 26 || offset == 28 ? 2 : 4;
        EXPECT_EQ(Field(file, offset, size), value) << "at offset " << offset;
    }

    // An independent reader, the platform's decoder, sees the view upright and black beyond.
    std::string reason;
    const std::unique_ptr<DecodedBitmap> image = DecodeImageFile(path, reason);
    ASSERT_TRUE(image) << reason;
    ASSERT_EQ(image->Width(), width);
    ASSERT_EQ(image->Height(), height);
    // Counted instead of checked one by one, so a wrong picture gives a single failure with its
    // extent.
    std::size_t mismatches = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = image->Scan0() + y * image->Stride();
        const std::size_t viewRow = std::size_t(height - 1 - y) * area.right * 3;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Columns from area.right on exist only in the file; for a view 801 wide these are
                // 801 to 803.
                const std::uint8_t expected = x < area.right ? view[viewRow + x * 3 + c] : 0;
                mismatches += line[x * 3 + c] != expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Modes, SavingTheView, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return ModeName(info.param);
                         });

class ReplacingAFile : public testing::TestWithParam<int> {};

TEST_P(ReplacingAFile, HappensOnlyAfterConfirmation) {
    const int answer = GetParam();
    MessageBoxRecorder messages(answer);
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("existing.bmp");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Save meets it.
    std::ofstream(path, std::ios::binary) << "precious";
    RunModal(dialog, [&] {
        files.Answer(path);
        ClickControl(dialog, IDC_SAVE);
    });
    // The one box is the question itself; a Yes that led to a failure message would make two.
    ASSERT_EQ(messages.Records().size(), 1u);
    // The low four bits hold the set of buttons; masking drops the icon and other flags.
    EXPECT_EQ(messages.Records()[0].type & 0x0F, MB_YESNO);
    const std::vector<std::uint8_t> file = ReadFileBytes(path);
    if (answer == IDYES) {
        // "precious" is 8 bytes long, so a size above the 54 header bytes can only come from a new
        // file with pixels.
        EXPECT_GT(file.size(), 54u);
    } else {
        EXPECT_EQ(std::string(file.begin(), file.end()), "precious");
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplacingAFile, testing::Values(IDYES, IDNO),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == IDYES ? "Yes" : "No";
                         });

TEST(SavingToAnUnwritablePlace, SaysSoAndLeavesTheFileAsItWas) {
    MessageBoxRecorder messages(IDYES);
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto folder = UniqueTempPath("folder");
    std::filesystem::create_directories(folder);
    const auto path = folder / "kept.bmp";
    std::ofstream(path, std::ios::binary) << "kept";
    // Root may write anywhere, so the unwritable place is a file standing where a folder
    // would have to be.
    const auto impossible = path / "inside.bmp";
    bool stillOpen = false;
    RunModal(dialog, [&] {
        files.Answer(impossible);
        ClickControl(dialog, IDC_SAVE);
        // Asked while the dialog runs, as a failed save must not end it.
        stillOpen = IsShown(dialog);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BMP Saving failed"});
    const std::vector<std::uint8_t> file = ReadFileBytes(path);
    EXPECT_EQ(std::string(file.begin(), file.end()), "kept");
    std::filesystem::remove_all(folder);
}

}  // namespace
