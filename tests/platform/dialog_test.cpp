// Template dialogs: sizes from dialog units, the message map and its default path, the
// out-of-memory report, auto radio buttons, the system menu and the timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "platform/application.h"
#include "tests/support/dialog_driver.h"

namespace {

// The position is part of the case because rounding is done on the edges: the same cx and cy can
// come to another pixel size at another x and y.
struct RectCase {
    const char* name;
    int x, y, cx, cy;
    int width, height;
};

// GoogleTest finds this overload through the argument's type and prints the case with it when a
// test fails.
void PrintTo(const RectCase& c, std::ostream* out) {
    *out << c.name << ": " << c.cx << " x " << c.cy << " dialog units at (" << c.x << ", " << c.y
         << ") to " << c.width << " x " << c.height << " pixels";
}

class DialogUnits : public testing::TestWithParam<RectCase> {};

// The expected sizes fit 1.5 pixels per unit across and 1.625 down, each edge rounded with halves
// going up and the size taken as the difference. AButton spans 308 to 322 down: 500.5 becomes 501
// and 523.25 becomes 523, which leaves 22, while its 14 units rounded alone would give 23.
TEST_P(DialogUnits, MapToPixelsEdgeByEdge) {
    const RectCase& c = GetParam();
    const Rect area = MapDialogRect(c.x, c.y, c.cx, c.cy);
    EXPECT_EQ(area.Width(), c.width);
    EXPECT_EQ(area.Height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(MainDialog, DialogUnits,
                         testing::Values(RectCase{"TheView", 7, 7, 465, 297, 697, 483},
                                         RectCase{"TheDialog", 0, 0, 479, 329, 719, 535},
                                         RectCase{"AButton", 422, 308, 50, 14, 75, 22}),
                         [](const testing::TestParamInfo<RectCase>& info) {
                             // GoogleTest takes letters, digits and underscores in these names,
                             // without duplicates, so a new case needs a name of that form.
                             return std::string(info.param.name);
                         });

constexpr int kButton = 10, kThrowing = 11, kFirstRadio = 20, kSecondRadio = 21, kCheck = 30;

// OK stands first to be the first tab stop, which the key tests rely on. WS_GROUP on the first
// radio button opens the group that the second, lacking the style, joins.
constexpr ControlTemplate kControls[] = {
    {IDOK, ControlKind::DefPushButton, "OK", 4, 4, 40, 14, WS_TABSTOP},
    {kButton, ControlKind::PushButton, "Count", 50, 4, 40, 14, WS_TABSTOP},
    {kThrowing, ControlKind::PushButton, "Throw", 96, 4, 40, 14, WS_TABSTOP},
    {kFirstRadio, ControlKind::AutoRadioButton, "A", 4, 24, 30, 10, WS_GROUP},
    {kSecondRadio, ControlKind::AutoRadioButton, "B", 40, 24, 30, 10},
    {kCheck, ControlKind::AutoCheckBox, "C", 80, 24, 30, 10, WS_TABSTOP},
};
constexpr DialogTemplate kTemplate{1, "Test", 150, 40, 8, kControls};

// Records what the message map delivers, for the tests to read during and after RunModal. IDOK and
// IDCANCEL have no entry here, so ending the dialog through them exercises the framework's default
// path.
class CountingDialog : public CDialog {
public:
    CountingDialog() : CDialog(kTemplate) {}
    int clicks = 0, ticks = 0, secondRadioClicks = 0;
    std::vector<unsigned> sysCommands;
    // Starts at an id that no test sets, so a tick that did not bring its own id would show.
    std::uintptr_t lastTimer = 99;

protected:
    const MessageMap& GetMessageMap() const override {
        // Built on the first call and shared by every CountingDialog: the entries are given member
        // function pointers and no object.
        static const MessageMap map = {
            ClickedEntry(kButton, &CountingDialog::OnCount),
            ClickedEntry(kThrowing, &CountingDialog::OnThrow),
            ClickedEntry(kSecondRadio, &CountingDialog::OnSecondRadio),
            TimerEntry(&CountingDialog::OnTimer),
            SysCommandEntry(&CountingDialog::OnSysCommand),
        };
        return map;
    }
    void OnCount() { ++clicks; }
    // Leaves the handler by the same exception a failed allocation would, without using up any
    // memory.
    void OnThrow() { throw std::bad_alloc(); }
    void OnSecondRadio() { ++secondRadioClicks; }
    void OnTimer(std::uintptr_t id) {
        ++ticks;
        lastTimer = id;
    }
    void OnSysCommand(unsigned id, std::intptr_t) {
        sysCommands.push_back(id);
        // Windows keeps the low four bits of a system command for itself, so they are masked off
        // before comparing. Close is passed on to Default, which ends the dialog; without that
        // call the dialog would stay open. Other ids are recorded and go no further.
        if ((id & SC_COMMAND_MASK) == SC_CLOSE) {
            Default({WM_SYSCOMMAND, 0, id});
        }
    }
};

TEST(MessageMap, RoutesClicksToTheirHandlersAndUnlistedOkToTheFramework) {
    MessageBoxRecorder messages;
    CountingDialog dialog;
    // The lambda runs while the dialog is open, and RunModal returns the result the dialog ended
    // with.
    const int result = RunModal(dialog, [&] {
        ClickControl(dialog, kButton);
        ClickControl(dialog, kButton);
        EXPECT_EQ(dialog.clicks, 2);
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
}

// The exception must stop at the dispatch of the message: the dialog stays open, and the next
// click still reaches its handler.
TEST(MessageMap, ReportsOutOfMemoryInAHandlerAndGoesOn) {
    MessageBoxRecorder messages;
    CountingDialog dialog;
    RunModal(dialog, [&] {
        ClickControl(dialog, kThrowing);
        EXPECT_TRUE(IsShown(dialog));
        ClickControl(dialog, kButton);
        EXPECT_EQ(dialog.clicks, 1);
    });
    ASSERT_EQ(messages.Records().size(), 1u);
    EXPECT_EQ(messages.Records()[0].text, "Out of memory.");
    EXPECT_TRUE(messages.Records()[0].type & MB_SYSTEMMODAL);
    EXPECT_TRUE(messages.Records()[0].type & MB_ICONEXCLAMATION);
    EXPECT_TRUE(messages.Records()[0].ownedByMainDialog);
    EXPECT_EQ(messages.Records()[0].caption, AfxGetAppName());
}

struct KeyCase {
    const char* name;
    DialogKey key;
    int result;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name << " ends the dialog with " << c.result;
}

class DialogKeys : public testing::TestWithParam<KeyCase> {};

// With the focus on the first tab stop, the default button.
TEST_P(DialogKeys, EndTheDialogThroughTheFrameworksDefaults) {
    CountingDialog dialog;
    const int result = RunModal(dialog, [&] {
        PressKey(dialog, GetParam().key);
        // The key alone must have closed the dialog, before the lambda returns.
        EXPECT_FALSE(IsShown(dialog));
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(dialog.clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         testing::Values(KeyCase{"Escape", DialogKey::Escape, IDCANCEL},
                                         KeyCase{"Enter", DialogKey::Enter, IDOK}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MessageMap, TicksTheTimerWithItsId) {
    CountingDialog dialog;
    RunModal(dialog, [&] {
        ASSERT_TRUE(dialog.SetTimer(7, 10));
        // Ticks come as the event loop gets to them, which on a loaded machine can take a while.
        EXPECT_TRUE(ProcessEventsUntil([&] { return dialog.ticks >= 2; }))
            << dialog.ticks << " of 2 ticks came within " << kWaitDeadlineMs << " ms";
    });
    // At least two, since further ticks may arrive before the dialog closes.
    EXPECT_GE(dialog.ticks, 2);
    EXPECT_EQ(dialog.lastTimer, 7u);
}

TEST(AutoRadioButtons, CheckThemselvesUncheckTheirGroupAndCanAllBeCleared) {
    CountingDialog dialog;
    RunModal(dialog, [&] {
        CWnd* first = dialog.GetDlgItem(kFirstRadio);
        CWnd* second = dialog.GetDlgItem(kSecondRadio);
        // Checked directly and not by a click, so the click below has a checked neighbour to
        // clear.
        first->SetCheck(BST_CHECKED);
        ClickControl(dialog, kSecondRadio);
        EXPECT_EQ(first->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(second->GetCheck(), BST_CHECKED);
        EXPECT_EQ(dialog.secondRadioClicks, 1);
        // Clicking the checked one keeps it checked and still sends the click.
        ClickControl(dialog, kSecondRadio);
        EXPECT_EQ(second->GetCheck(), BST_CHECKED);
        EXPECT_EQ(dialog.secondRadioClicks, 2);
        // Clicks can move the check but not remove it from the group; SetCheck can, and must not
        // pass it to the other button.
        second->SetCheck(BST_UNCHECKED);
        EXPECT_EQ(second->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(first->GetCheck(), BST_UNCHECKED);
    });
}

TEST(SystemMenu, HoldsCloseAndTheAppendedItemsWhichSendTheirIds) {
    CountingDialog dialog;
    std::vector<SystemMenuItem> items;
    const int result = RunModal(dialog, [&] {
        dialog.GetSystemMenu()->AppendMenu(MF_SEPARATOR);
        dialog.GetSystemMenu()->AppendMenu(MF_STRING, 0x0010, "&About");
        // Copied while the dialog is open, because the choice of Close below ends it.
        items = SystemMenuItems(dialog);
        ChooseFromSystemMenu(dialog, 0x0010);
        ChooseFromSystemMenu(dialog, SC_CLOSE);
    });
    // The window system's own items come first; Close is always among them.
    ASSERT_GE(items.size(), 3u);
    // Leaves out the last two items, which are the appended ones. The size check above keeps end()
    // - 2 within the vector.
    EXPECT_TRUE(std::any_of(items.begin(), items.end() - 2,
                            [](const SystemMenuItem& item) { return item.id == SC_CLOSE; }));
    EXPECT_EQ(std::vector(items.end() - 2, items.end()),
              (std::vector<SystemMenuItem>{{"-", 0}, {"&About", 0x0010}}));
    EXPECT_EQ(dialog.sysCommands, (std::vector<unsigned>{0x0010, SC_CLOSE}));
    // Close went through the dialog's own handler and Default, and so ends it as Cancel does.
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
