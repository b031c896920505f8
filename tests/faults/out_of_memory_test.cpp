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
        EXPECT_GE(failures, 2);  // the read-back buffer and the filter's working memory
    });
}

TEST(OutOfMemory, InALoadLeavesThePictureOrTakesItWhole) {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    const auto path = UniqueTempPath("picture.png");
    // 97 pixels wide: rows of 291 bytes are repacked to 292 on the way to the texture.
    const TestPicture picture = RandomPicture(97, 61, 3);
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
                    EXPECT_EQ(dialog.m_nImageWidth, 97);
                    EXPECT_EQ(dialog.m_nImageHeight, 61);
                    EXPECT_TRUE(ReadTexturePicture(dialog.m_nSourceTexture) ==
                                (TexturePicture{97, 61, picture.pixels}));
                }
                // The next run starts from what this one left.
                before = CaptureDialogState(dialog);
            },
            [&] {
                EXPECT_TRUE(messages.Texts().empty());
                EXPECT_EQ(dialog.m_nImageWidth, 97);
                EXPECT_TRUE(ReadTexture(dialog.m_nSourceTexture, 97, 61) == picture.pixels);
                EXPECT_TRUE(ReadTexture(dialog.m_nResultTexture, 97, 61) ==
                            ExpectedCpuResult(dialog));
            });
        // The decoded rows and their repacking, then the pass: read-back, packing, repacking.
        EXPECT_GE(failures, 5);
    });
    std::filesystem::remove(path);
}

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
        ASSERT_TRUE(WaitForFramesShown(*dialog.GetDlgItem(IDC_DISPLAY)));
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
