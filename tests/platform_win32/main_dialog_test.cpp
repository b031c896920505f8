// The services as the program's dialog uses them: the system's boxes and file dialogs owned by
// the dialog that runs, and files dropped onto its window only while it takes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/drop_files.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/win32/dialog_window.h"
#include "tests/platform_win32/drop_block.h"
#include "tests/platform_win32/modal_steps.h"
#include "tests/support/dialog_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr ControlTemplate kControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 4, 4, 40, 14, WS_TABSTOP},
};
constexpr DialogTemplate kTemplate{1, "Main", 150, 40, 8, kControls};

class DropDialog : public CDialog {
public:
    DropDialog() : CDialog(kTemplate) {}
    std::vector<fs::path> dropped;
    int drops = 0;

protected:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map = {DropFilesEntry(&DropDialog::OnDropFiles)};
        return map;
    }
    void OnDropFiles(HDROP dropInfo) {
        ++drops;
        dropped = DroppedFilePaths(dropInfo);
    }
};

// What owns the window a step is handed, after pressing the button on it.
ModalStep ReadOwnerAndPress(HWND& owner, int button) {
    return [&owner, button](HWND window) {
        owner = GetWindow(window, GW_OWNER);
        PressButton(window, button);
        return true;
    };
}

TEST(MainDialog, OwnsTheSystemsMessageBox) {
    DropDialog dialog;
    HWND dialogWindow = nullptr;
    HWND owner = nullptr;
    int answer = 0;
    RunModal(dialog, [&] {
        dialogWindow = HandleOf(&dialog);
        ModalSteps steps({ReadOwnerAndPress(owner, IDYES)});
        answer = AfxMessageBox("Replace it?", MB_YESNO | MB_ICONEXCLAMATION);
        EXPECT_TRUE(steps.Done());
        EXPECT_FALSE(steps.Failed());
    });
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(owner, dialogWindow);
    EXPECT_EQ(answer, IDYES);
}

TEST(MainDialog, OwnsTheSystemsFileDialog) {
    DropDialog dialog;
    HWND dialogWindow = nullptr;
    HWND owner = nullptr;
    int result = 0;
    RunModal(dialog, [&] {
        dialogWindow = HandleOf(&dialog);
        ModalSteps steps({ReadOwnerAndPress(owner, IDCANCEL)});
        CFileDialog fileDialog(true, "", "*.bmp", OFN_HIDEREADONLY, "Bitmaps|*.bmp||");
        result = fileDialog.DoModal();
        EXPECT_TRUE(steps.Done());
        EXPECT_FALSE(steps.Failed());
    });
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(owner, dialogWindow);
    EXPECT_EQ(result, IDCANCEL);
}

bool TakesDrops(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

TEST(DropsOnTheDialog, AreTakenOnlyWhileAccepted) {
    DropDialog dialog;
    // Without a window there is nothing to change, and nothing goes wrong.
    DragAcceptFiles(dialog, true);
    RunModal(dialog, [&] {
        HWND window = HandleOf(&dialog);
        EXPECT_FALSE(TakesDrops(window));
        DragAcceptFiles(dialog, true);
        EXPECT_TRUE(TakesDrops(window));
        DragAcceptFiles(dialog, false);
        EXPECT_FALSE(TakesDrops(window));
    });
    DragAcceptFiles(dialog, false);
}

TEST(DropsOnTheDialog, ReachItsHandlerAsPathsInDragOrder) {
    DropDialog dialog;
    const std::vector<std::wstring> files = {L"C:\\Neue Bilder\\Ansicht \u00FC.png",
                                             L"C:\\a\\\U0001F600.bmp"};
    RunModal(dialog, [&] {
        DragAcceptFiles(dialog, true);
        // The dialog's procedure ends the drop (DragFinish), which frees its memory.
        SendMessageW(HandleOf(&dialog), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
    });
    EXPECT_EQ(dialog.drops, 1);
    EXPECT_EQ(dialog.dropped, std::vector<fs::path>(files.begin(), files.end()));
}

}  // namespace
