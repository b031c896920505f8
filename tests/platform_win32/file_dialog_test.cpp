// Open and Save As dialogs on Windows: what the answerer is handed and what is asked after it,
// and the system's own dialogs as the user sees them: the proposed name, the types offered,
// the extension added, the overwrite question and files that must exist.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/win32/utf16.h"
#include "tests/platform_win32/modal_steps.h"

// The common dialogs' control ids.
#include <dlgs.h>

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr const char* kPictureFilter = "*.bmp;*.jpg;*.png|*.bmp;*.jpg;*.png|All pictures|*.gif||";

// The file name box: a combo box in the Explorer-style dialog, an edit in older ones.
HWND NameBox(HWND dialog) {
    HWND box = GetDlgItem(dialog, cmb13);
    return box ? box : GetDlgItem(dialog, edt1);
}

std::vector<std::string> OfferedTypes(HWND dialog) {
    HWND types = GetDlgItem(dialog, cmb1);
    std::vector<std::string> labels;
    const LRESULT count = types ? SendMessageW(types, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring label(static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXTLEN, i, 0)),
                           L'\0');
        SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(label.data()));
        labels.push_back(Utf8(label));
    }
    return labels;
}

// Types a name into the dialog and presses its OK button.
ModalStep Choose(const fs::path& path) {
    return [path](HWND dialog) {
        SetWindowTextW(NameBox(dialog), path.wstring().c_str());
        PressButton(dialog, IDOK);
        return true;
    };
}

ModalStep Press(int button) {
    return [button](HWND window) {
        PressButton(window, button);
        return true;
    };
}

// Answers the system's box over the file dialog (whose words differ between systems); the file
// dialog itself, which nothing owns here, is not the box.
ModalStep AnswerBoxOverTheDialog(int button) {
    return [button](HWND window) {
        if (!GetWindow(window, GW_OWNER)) {
            return false;
        }
        PressButton(window, button);
        return true;
    };
}

// A folder of its own for each test, with a space and characters beyond ANSI in its name.
class FileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / (L"contoura dialog \u00FC\U0001F600 " + Utf16(test));
        std::error_code leftOver;
        fs::remove_all(folder, leftOver);
        fs::create_directories(folder);
        startFolder = fs::current_path();
    }
    void TearDown() override {
        SetMessageBoxAnswerer({});
        SetFileDialogAnswerer({});
        fs::current_path(startFolder);
        // The system's dialog may still hold the folder open for a moment after it closed; a
        // folder left behind is removed by the next run.
        std::error_code stillOpen;
        fs::remove_all(folder, stillOpen);
    }

    fs::path CreateFile(const std::wstring& name) {
        const fs::path path = folder / name;
        std::ofstream(path) << "picture";
        return path;
    }

    fs::path folder;
    fs::path startFolder;
};

// With an answerer no window may open: ModalSteps without steps closes any that does, and
// fails.
using AnsweredFileDialog = FileDialogTest;

TEST_F(AnsweredFileDialog, IsHandedTheArgumentsAndCompletesTheAnswer) {
    std::vector<FileDialogRequest> requests;
    SetFileDialogAnswerer([&](const FileDialogRequest& request) {
        requests.push_back(request);
        return fs::path(L"Ansicht \u00FC");
    });
    fs::current_path(folder);
    ModalSteps noWindows({});
    CFileDialog dialog(false, "*.bmp", "Contoura_CPU_1.bmp", kSaveFlags, "");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(noWindows.Failed());

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].defaultExtension, "*.bmp");
    EXPECT_EQ(requests[0].initialName, "Contoura_CPU_1.bmp");
    EXPECT_EQ(requests[0].flags, kSaveFlags);
    EXPECT_EQ(requests[0].filter, "");
    // Relative to the current folder, and with the extension a typed name would get.
    EXPECT_EQ(dialog.GetPathName(), folder / L"Ansicht \u00FC.bmp");
}

TEST_F(AnsweredFileDialog, CancelledLeavesNoPath) {
    SetFileDialogAnswerer([](const FileDialogRequest&) { return std::nullopt; });
    ModalSteps noWindows({});
    CFileDialog dialog(true, "", "*.bmp", OFN_HIDEREADONLY, kPictureFilter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(noWindows.Failed());
    EXPECT_TRUE(dialog.GetPathName().empty());
}

struct OverwriteCase {
    const char* name;
    bool open;
    bool fileExists;
    int answer;  // to the question, when it is asked
    bool expectQuestion;
    int expectedResult;
};

void PrintTo(const OverwriteCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class AnsweredOverwrite : public FileDialogTest,
                          public testing::WithParamInterface<OverwriteCase> {};

TEST_P(AnsweredOverwrite, IsAskedAsABoxOnlyWhenSavingOverAFile) {
    const OverwriteCase& overwrite = GetParam();
    const std::wstring name = L"Ansicht \u00FC\U0001F600.bmp";
    const fs::path path = overwrite.fileExists ? CreateFile(name) : folder / name;
    std::vector<MessageBoxRecord> questions;
    SetMessageBoxAnswerer([&](const MessageBoxRecord& record) {
        questions.push_back(record);
        return overwrite.answer;
    });
    SetFileDialogAnswerer([&](const FileDialogRequest&) { return path; });

    ModalSteps noWindows({});
    CFileDialog dialog(overwrite.open, "*.bmp", "", kSaveFlags, "");
    EXPECT_EQ(dialog.DoModal(), overwrite.expectedResult);
    EXPECT_FALSE(noWindows.Failed());
    if (overwrite.expectQuestion) {
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, Utf8(name) + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(questions[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    } else {
        EXPECT_TRUE(questions.empty());
    }
    EXPECT_EQ(dialog.GetPathName(), overwrite.expectedResult == IDOK ? path : fs::path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsweredOverwrite,
    testing::Values(OverwriteCase{"SaveOverAFileAnsweredYes", false, true, IDYES, true, IDOK},
                    OverwriteCase{"SaveOverAFileAnsweredNo", false, true, IDNO, true, IDCANCEL},
                    OverwriteCase{"SaveAsANewFile", false, false, IDNO, false, IDOK},
                    OverwriteCase{"OpenAFile", true, true, IDNO, false, IDOK}),
    [](const testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.name); });

using SystemFileDialog = FileDialogTest;

TEST_F(SystemFileDialog, SaveProposesTheNameAndAddsTheDefaultExtension) {
    std::string proposed;
    std::vector<std::string> types;
    ModalSteps steps({[&](HWND dialog) {
                          proposed = WindowText(NameBox(dialog));
                          types = OfferedTypes(dialog);
                          return true;
                      },
                      Choose(folder / L"Ansicht \u00FC\U0001F600")});
    CFileDialog dialog(false, "*.bmp", "Contoura_CPU_1.bmp", kSaveFlags, "");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Failed());
    EXPECT_EQ(proposed, "Contoura_CPU_1.bmp");
    EXPECT_TRUE(types.empty());
    EXPECT_EQ(dialog.GetPathName(), folder / L"Ansicht \u00FC\U0001F600.bmp");
    EXPECT_EQ(fs::current_path(), startFolder);
}

TEST_F(SystemFileDialog, SaveOverAFileAsksAndNoKeepsTheDialogOpen) {
    const fs::path existing = CreateFile(L"Ansicht \u00FC.bmp");
    ModalSteps steps({Choose(existing), AnswerBoxOverTheDialog(IDNO), Press(IDCANCEL)});
    CFileDialog dialog(false, "*.bmp", "", kSaveFlags, "");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Failed());
    EXPECT_TRUE(dialog.GetPathName().empty());
}

TEST_F(SystemFileDialog, SaveOverAFileAnsweredYesChoosesIt) {
    const fs::path existing = CreateFile(L"Ansicht \u00FC.bmp");
    ModalSteps steps({Choose(existing), AnswerBoxOverTheDialog(IDYES)});
    CFileDialog dialog(false, "*.bmp", "", kSaveFlags, "");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Failed());
    EXPECT_EQ(dialog.GetPathName(), existing);
}

TEST_F(SystemFileDialog, OpenOffersTheFilterAndChoosesAnExistingFile) {
    const fs::path existing = CreateFile(L"Bild \u00FC\U0001F600.png");
    std::string proposed = "unread";
    std::vector<std::string> types;
    ModalSteps steps({[&](HWND dialog) {
                          proposed = WindowText(NameBox(dialog));
                          types = OfferedTypes(dialog);
                          return true;
                      },
                      Choose(existing)});
    CFileDialog dialog(true, "", "*.bmp;*.jpg;*.png", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kPictureFilter);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Failed());
    // A pattern is what the types already show, not a name to propose.
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(types, (std::vector<std::string>{"*.bmp;*.jpg;*.png", "All pictures"}));
    EXPECT_EQ(dialog.GetPathName(), existing);
    EXPECT_EQ(fs::current_path(), startFolder);
}

TEST_F(SystemFileDialog, OpenRefusesAFileThatDoesNotExist) {
    ModalSteps steps(
        {Choose(folder / L"missing.png"), AnswerBoxOverTheDialog(IDOK), Press(IDCANCEL)});
    CFileDialog dialog(true, "", "", OFN_HIDEREADONLY, kPictureFilter);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Failed());
}

}  // namespace
