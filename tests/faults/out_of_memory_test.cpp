// Running out of memory in the middle of a command, at each of its large allocations in turn:
// the command ends with "Out of memory.", the program goes on, and what the command had not
// finished is as it was: the result texture for the CPU pass, the source picture and its size
// for a load, the chosen file for a save. The sanitizer build checks that nothing leaks.

#include <gtest/gtest.h>

#include <fstream>

#include "imaging/snapshot.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/faults/dialog_state.h"
#include "tests/faults/failing_allocations.h"
#include "tests/imaging/file_bytes.h"
#include "tests/support/temp_path.h"

namespace {

using Strings = std::vector<std::string>;

// No command of these has nearly this many large allocations.
constexpr int kMaxFailurePoints = 40;

// Runs the command with its k-th large allocation failing, for k = 1, 2, ... until it
// completes. afterFailure checks each run that ran out, afterSuccess the run that did not.
// Returns the number of runs that ran out.
int FailEachLargeAllocationInTurn(TestableContouraDlg& dialog, MessageBoxRecorder& messages,
                                  const std::function<void()>& command,
                                  const std::function<void()>& afterFailure,
                                  const std::function<void()>& afterSuccess) {
    for (int k = 1; k <= kMaxFailurePoints; ++k) {
        messages.Clear();
        FailLargeAllocation(k);
        command();
        if (!StopFailingAllocations()) {
            EXPECT_TRUE(messages.Texts().empty() || messages.Texts().back() != "Out of memory.");
            afterSuccess();
            return k - 1;
        }
        SCOPED_TRACE("large allocation " + std::to_string(k) + " failed");
        EXPECT_FALSE(messages.Texts().empty());
        if (!messages.Texts().empty()) {
            EXPECT_EQ(messages.Texts().back(), "Out of memory.");
            EXPECT_NE(messages.Records().back().type & MB_SYSTEMMODAL, 0u);
        }
        EXPECT_TRUE(IsShown(dialog));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        afterFailure();
    }
    ADD_FAILURE() << "the command never completed";
    return kMaxFailurePoints;
}

TEST(OutOfMemory, InTheCpuPassLeavesTheResultAsItWas) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        DialogState before = CaptureDialogState(dialog);
        const int failures = FailEachLargeAllocationInTurn(
            dialog, messages, [&] { ClickControl(dialog, IDC_CARTOON); },
            [&] {
                EXPECT_EQ(messages.Texts(), Strings{"Out of memory."});
                const DialogState after = CaptureDialogState(dialog);
                EXPECT_EQ(after.resultTexture, before.resultTexture);
                ExpectUnchanged(before, after);
            },
            [&] {
                EXPECT_TRUE(messages.Texts().empty());
                EXPECT_TRUE(ReadTexture(dialog.m_nResultTexture, 800, 600) ==
                            ExpectedCpuResult(dialog));
            });
        // The read-back buffer. The filter's working memory is the one it kept from the pass
        // that made this picture the dialog's; a load of a larger picture makes it anew.
        EXPECT_GE(failures, 1);
    });
}

struct LoadCase {
    const char* name;
    int width, height;
    int minimumFailures;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name << ": " << c.width << " x " << c.height;
}

class OutOfMemoryInALoad : public testing::TestWithParam<LoadCase> {};

TEST_P(OutOfMemoryInALoad, LeavesThePictureOrTakesItWhole) {
    const LoadCase& c = GetParam();
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("picture.png");
    const TestPicture picture = RandomPicture(c.width, c.height, 3);
    SavePicture(picture, path);
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        DialogState before = CaptureDialogState(dialog);
        const int failures = FailEachLargeAllocationInTurn(
            dialog, messages, [&] { LoadThroughTheDialog(dialog, files, path); },
            [&] {
                EXPECT_EQ(messages.Texts(), Strings{"Out of memory."});
                // The result was not replaced, whether the picture was taken or not.
                EXPECT_EQ(dialog.m_nResultTexture, before.resultTexture);
                EXPECT_TRUE(ReadTexturePicture(dialog.m_nResultTexture) == before.result);
                // The source is the earlier picture with its size, or the new one with its.
                if (dialog.m_nSourceTexture == before.sourceTexture) {
                    EXPECT_EQ(dialog.m_nImageWidth, before.width);
                    EXPECT_EQ(dialog.m_nImageHeight, before.height);
                    EXPECT_TRUE(ReadTexturePicture(dialog.m_nSourceTexture) == before.source);
                } else {
                    EXPECT_EQ(dialog.m_nImageWidth, c.width);
                    EXPECT_EQ(dialog.m_nImageHeight, c.height);
                    EXPECT_TRUE(ReadTexturePicture(dialog.m_nSourceTexture) ==
                                (TexturePicture{c.width, c.height, picture.pixels}));
                }
                // The next run starts from what this one left.
                before = CaptureDialogState(dialog);
            },
            [&] {
                EXPECT_TRUE(messages.Texts().empty());
                EXPECT_EQ(dialog.m_nImageWidth, c.width);
                EXPECT_TRUE(ReadTexture(dialog.m_nSourceTexture, c.width, c.height) ==
                            picture.pixels);
                EXPECT_TRUE(ReadTexture(dialog.m_nResultTexture, c.width, c.height) ==
                            ExpectedCpuResult(dialog));
            });
        EXPECT_GE(failures, c.minimumFailures);
    });
    std::filesystem::remove(path);
}

// Odd widths: rows of 3 x width bytes are repacked to a multiple of 4 on the way to the texture.
// The decoded rows and their repacking, then the pass: read-back, packing, repacking; and for a
// picture wider and of more bytes than the built-in one, the filter's working memory, which it
// keeps between passes for pictures that need no more. Under 512 rows and 1024 columns Qt's
// PNG reader's own arrays (8 bytes a row, 4 a column) stay below the size that fails: Qt does
// not expect its allocations to throw.
INSTANTIATE_TEST_SUITE_P(Pictures, OutOfMemoryInALoad,
                         testing::Values(LoadCase{"SmallerThanTheLast", 97, 61, 5},
                                         LoadCase{"LargerThanAnyBefore", 1023, 509, 6}),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             return info.param.name;
                         });

TEST(OutOfMemory, InASaveLeavesTheChosenFileAsItWas) {
    MessageBoxRecorder messages(IDYES);  // yes, replace it
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto folder = UniqueTempPath("folder");
    std::filesystem::create_directories(folder);
    const auto path = folder / "existing.bmp";
    std::ofstream(path, std::ios::binary) << "an earlier snapshot";
    RunModal(dialog, [&] {
        ClickControl(dialog, IDC_CPU);
        ProcessEventsFor(120);
        int counter = g_nCpuSnapshotCount;
        const int failures = FailEachLargeAllocationInTurn(
            dialog, messages,
            [&] {
                files.Answer(path);
                ClickControl(dialog, IDC_SAVE);
            },
            [&] {
                EXPECT_EQ(g_nCpuSnapshotCount, ++counter);
                const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "an earlier snapshot");
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
            },
            [&] { EXPECT_GT(std::filesystem::file_size(path), 54u); });
        EXPECT_GE(failures, 2);  // the pixels read from the view, the writer's rows
    });
    std::filesystem::remove_all(folder);
}

}  // namespace
