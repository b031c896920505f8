// Message boxes on Windows: what the answerer is handed, and the system's own box as the user
// sees it: caption, text, icon, buttons and the answer they give.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/platform_win32/modal_steps.h"

namespace {

// The icon control of a box, found by its style: the system's ids for it differ between
// Windows and Wine.
BOOL CALLBACK TakeIconControl(HWND child, LPARAM found) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child)) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

// What the box showed, read off its window.
struct ShownBox {
    std::string caption;
    std::string text;
    HICON icon = nullptr;  // null when the box shows none
    bool hasOk = false;
    bool hasYes = false;
    bool hasNo = false;
    bool topmost = false;
    HWND owner = nullptr;
};

ShownBox ReadBox(HWND box) {
    ShownBox shown;
    shown.caption = WindowText(box);
    shown.text = BoxText(box);
    HWND icon = nullptr;
    EnumChildWindows(box, TakeIconControl, reinterpret_cast<LPARAM>(&icon));
    shown.icon = icon ? reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)) : nullptr;
    shown.hasOk = GetDlgItem(box, IDOK) != nullptr;
    shown.hasYes = GetDlgItem(box, IDYES) != nullptr;
    shown.hasNo = GetDlgItem(box, IDNO) != nullptr;
    shown.topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    shown.owner = GetWindow(box, GW_OWNER);
    return shown;
}

// Shows a box through show() and presses the button; returns what the box showed.
template <typename Show>
ShownBox AnswerBox(Show show, int button, int& answer) {
    ShownBox shown;
    ModalSteps steps({[&](HWND box) {
        shown = ReadBox(box);
        PressButton(box, button);
        return true;
    }});
    answer = show();
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Failed());
    return shown;
}

struct BoxCase {
    const char* name;
    std::string text;
    std::optional<unsigned> type;  // none: the default type
    int button;                    // pressed on the box
    int expectedAnswer;
    const wchar_t* expectedIcon;  // a system icon's id, or null for none
};

void PrintTo(const BoxCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SystemMessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(SystemMessageBox, ShowsTextCaptionIconAndButtonsAndAnswersThePressedOne) {
    const BoxCase& box = GetParam();
    int answer = 0;
    const ShownBox shown = AnswerBox(
        [&] { return box.type ? AfxMessageBox(box.text, *box.type) : AfxMessageBox(box.text); },
        box.button, answer);

    EXPECT_EQ(shown.caption, AfxGetAppName());
    EXPECT_EQ(shown.text, box.text);
    EXPECT_EQ(answer, box.expectedAnswer);
    const bool yesNo = box.type && (*box.type & MB_TYPEMASK) == MB_YESNO;
    EXPECT_EQ(shown.hasYes, yesNo);
    EXPECT_EQ(shown.hasNo, yesNo);
    EXPECT_EQ(shown.hasOk, !yesNo);
    if (box.expectedIcon) {
        EXPECT_EQ(shown.icon, LoadIconW(nullptr, box.expectedIcon));
    } else {
        EXPECT_EQ(shown.icon, nullptr);
    }
    // Without a main dialog there is nothing to own the box.
    EXPECT_EQ(shown.owner, nullptr);
    EXPECT_FALSE(shown.topmost);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SystemMessageBox,
    testing::Values(
        BoxCase{"DefaultIsOkWithExclamation", "BMP Loading failed", std::nullopt, IDOK, IDOK,
                IDI_EXCLAMATION},
        BoxCase{"YesNoAnsweredYes", "Replace it?", MB_YESNO | MB_ICONEXCLAMATION, IDYES, IDYES,
                IDI_EXCLAMATION},
        BoxCase{"YesNoAnsweredNo", "Replace it?", MB_YESNO | MB_ICONEXCLAMATION, IDNO, IDNO,
                IDI_EXCLAMATION},
        BoxCase{"QuestionIcon", "Go on?", MB_YESNO | MB_ICONQUESTION, IDYES, IDYES, IDI_QUESTION},
        BoxCase{"PlainOkHasNoIcon", "Done.", MB_OK, IDOK, IDOK, nullptr},
        BoxCase{"NonAsciiText", "Bild \xC3\xBC \xF0\x9F\x98\x80 \xE5\x9B\xBE fehlt\nzweite Zeile",
                std::nullopt, IDOK, IDOK, IDI_EXCLAMATION}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(SystemMessageBox, OutOfMemoryIsSystemModalWithExclamation) {
    int answer = 0;
    const ShownBox shown = AnswerBox(
        [] {
            ReportOutOfMemory();
            return IDOK;
        },
        IDOK, answer);
    EXPECT_EQ(shown.text, "Out of memory.");
    EXPECT_EQ(shown.caption, AfxGetAppName());
    EXPECT_EQ(shown.icon, LoadIconW(nullptr, IDI_EXCLAMATION));
    EXPECT_TRUE(shown.hasOk);
    // The system keeps a system-modal box above every other window.
    EXPECT_TRUE(shown.topmost);
}

class AnsweredMessageBox : public testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxAnswerer([this](const MessageBoxRecord& record) {
            records.push_back(record);
            return answer;
        });
    }
    void TearDown() override { SetMessageBoxAnswerer({}); }

    std::vector<MessageBoxRecord> records;
    int answer = IDOK;
};

TEST_F(AnsweredMessageBox, RecordsEachBoxInsteadOfShowingIt) {
    answer = IDNO;
    // A real box would be closed, and the test fail.
    ModalSteps noWindows({});
    EXPECT_EQ(AfxMessageBox("Replace \xC3\xBC?", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(AfxMessageBox("BMP Saving failed"), IDNO);
    ReportOutOfMemory();

    EXPECT_FALSE(noWindows.Failed());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "Replace \xC3\xBC?");
    EXPECT_EQ(records[0].type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(records[1].text, "BMP Saving failed");
    EXPECT_EQ(records[1].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(records[2].text, "Out of memory.");
    EXPECT_EQ(records[2].type, unsigned(MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL));
    for (const MessageBoxRecord& record : records) {
        EXPECT_EQ(record.caption, AfxGetAppName());
        EXPECT_FALSE(record.ownedByMainDialog);
    }
}

TEST_F(AnsweredMessageBox, RealBoxesComeBackOnceTheAnswererIsRemoved) {
    SetMessageBoxAnswerer({});
    int answer = 0;
    const ShownBox shown = AnswerBox([] { return AfxMessageBox("Back"); }, IDOK, answer);
    EXPECT_EQ(shown.text, "Back");
    EXPECT_TRUE(records.empty());
}

}  // namespace
