// Every control's text is drawn whole inside its rectangle, in whichever sans-serif face the
// system has: each program of these tests runs with one font as the only one fontconfig knows
// (CONTOURA_TEST_FONT_FAMILY names it), on a screen scaled by CONTOURA_SCREEN_SCALE, on an X
// server of its own. The texts are measured in the font each control draws in against the room
// its rectangle leaves, and the strip of controls under the view is read off the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "platform/dialog_template.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_window.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

namespace {

QString ShownText(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return group->title();
    }
    return {};
}

// The child of window that shows text; null when none does.
QWidget* ControlShowing(QWidget& window, const QString& text) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (ShownText(*child) == text) {
            return child;
        }
    }
    return nullptr;
}

// Where the text may go across the control, in its own logical coordinates: a check box's or
// radio button's right of its indicator and the gap after it, a button's inside its frame, a
// group box's title where the style puts it, a label's whole width.
QRect TextArea(QWidget& control) {
    QStyle& style = *control.style();
    if (qobject_cast<QCheckBox*>(&control) || qobject_cast<QRadioButton*>(&control)) {
        const bool check = qobject_cast<QCheckBox*>(&control) != nullptr;
        const int indicator = style.pixelMetric(
            check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr,
            &control);
        const int gap = style.pixelMetric(
            check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr,
            &control);
        return control.rect().adjusted(indicator + gap, 0, 0, 0);
    }
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return style.subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* group = qobject_cast<QGroupBox*>(&control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)
            .intersected(control.rect());
    }
    return control.rect();
}

// A control's text in the dialog that shows it.
struct TextCase {
    const char* name;
    bool inAboutBox;
    const char* text;
};

void PrintTo(const TextCase& textCase, std::ostream* out) {
    *out << textCase.name;
}

// Runs check on the main dialog's window, or on the About box's once it is open.
void WithWindowOf(const TextCase& textCase, const std::function<void(QWidget&)>& check) {
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        if (!textCase.inAboutBox) {
            check(*dialog.Window());
            return;
        }
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QElapsedTimer clock;
            clock.start();
            QWidget* box = nullptr;
            while (box == nullptr && clock.elapsed() < 10000) {
                box = QApplication::activeModalWidget();
                if (box == dialog.Window() || (box && !box->isVisible())) {
                    box = nullptr;
                    QTest::qWait(5);
                }
            }
            if (box != nullptr) {
                check(*box);
                checked = true;
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        ClickControl(dialog, IDC_ABOUT);
        EXPECT_TRUE(checked) << "the About box did not open";
    });
}

class ControlText : public testing::TestWithParam<TextCase> {};

TEST_P(ControlText, FitsItsRectangleInTheFontItIsDrawnIn) {
    const TextCase& textCase = GetParam();
    WithWindowOf(textCase, [&](QWidget& window) {
        QWidget* control = ControlShowing(window, QString::fromUtf8(textCase.text));
        ASSERT_NE(control, nullptr) << "no control shows " << textCase.text;
        const QFont font = control->font();
        const char* family = std::getenv("CONTOURA_TEST_FONT_FAMILY");
        ASSERT_NE(family, nullptr) << "CONTOURA_TEST_FONT_FAMILY names no font";
        EXPECT_EQ(QFontInfo(font).family().toStdString(), family);
        const QFontMetrics metrics(font, control);
        const QRect area = TextArea(*control);
        const int width = metrics.horizontalAdvance(ShownText(*control));
        EXPECT_LE(width, area.width()) << "in " << font.toString().toStdString();
        EXPECT_TRUE(control->rect().contains(area)) << "the text's area leaves the control";
        EXPECT_LE(metrics.height(), control->height()) << "in " << font.toString().toStdString();
        // The font is the dialog's, one for all its controls, and not shrunk out of reading.
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.pixelSize(), QFontInfo(window.font()).pixelSize());
        EXPECT_GE(drawn.pixelSize(), 9);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlText,
    testing::Values(TextCase{"LoadBmp", false, "Load BMP"}, TextCase{"About", false, "About"},
                    TextCase{"Options", false, "Options"}, TextCase{"Cpu", false, "CPU"},
                    TextCase{"Gpu", false, "GPU"}, TextCase{"Save", false, "Save"},
                    TextCase{"CartoonEffect", false, "CartoonEffect"},
                    TextCase{"AboutVersion", true, "Contoura, Version 1.0"},
                    TextCase{"AboutContact", true, "Contact: contoura@example.org"},
                    TextCase{"AboutOk", true, "OK"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The template's geometry holds whatever the font: the client area and each control's
// rectangle are what their dialog units give, so the view and the snapshots keep their sizes.
TEST(ControlTextGeometry, DialogKeepsTheTemplatesSize) {
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        const DialogTemplate& main = MainDialogTemplate();
        const Rect client = MapDialogRect(0, 0, main.cx, main.cy);
        EXPECT_EQ(dialog.Window()->size(), QSize(client.Width(), client.Height()));
        for (const ControlTemplate& control : main.controls) {
            if (control.id == kNoControlId) {
                continue;
            }
            const Rect area = MapDialogRect(control.x, control.y, control.cx, control.cy);
            EXPECT_EQ(WidgetOf(dialog.GetDlgItem(control.id))->geometry(),
                      QRect(area.left, area.top, area.Width(), area.Height()))
                << "control " << control.id;
        }
    });
}

constexpr int kShowWithinMs = 5000;
constexpr double kMeanDifferenceAllowed = 2.0;

// Mean absolute difference per channel, 0 to 255; 255 when the sizes differ.
double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 255.0;
    }
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

QImage ScreenPixels(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Text ink: pixels near the text's colour, which the dialog's grey, the indicator's frame and
// a focus frame's highlight are not.
bool IsInk(QRgb pixel) {
    return qRed(pixel) < 170 && qGreen(pixel) < 170 && qBlue(pixel) < 170;
}

// The rightmost column of image with ink, -1 when there is none.
int RightmostInk(const QImage& image) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (IsInk(image.pixel(x, y))) {
                return x;
            }
        }
    }
    return -1;
}

class ControlTextOnScreen : public testing::TestWithParam<int> {};

// The check box and the radio buttons, whose texts run left from the indicator to the right
// end of their rectangles: on the screen the text's ink reaches where the measured text ends
// and stops short of the rectangle's right edge, so its last letter is whole.
TEST_P(ControlTextOnScreen, LastLetterIsWholeOnTheScreen) {
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        QWidget& window = *dialog.Window();
        QWidget& control = *WidgetOf(dialog.GetDlgItem(GetParam()));
        const double scale = control.devicePixelRatioF();
        // The control's pixels in the window's device pixels, read from images of the whole
        // window so that both round its edges alike. At scale 2 the window is wider than the
        // screen; the strip's left part, where these controls lie, is on it.
        const QRect pixels(static_cast<int>(std::lround(control.x() * scale)),
                           static_cast<int>(std::lround(control.y() * scale)),
                           static_cast<int>(control.width() * scale),
                           static_cast<int>(control.height() * scale));
        // Until the screen shows what the window renders of itself there.
        QImage screen;
        double difference = 255.0;
        QElapsedTimer clock;
        clock.start();
        while (difference > kMeanDifferenceAllowed && clock.elapsed() < kShowWithinMs) {
            QTest::qWait(20);
            screen = ScreenPixels({window.mapToGlobal(QPoint(0, 0)), window.size()}).copy(pixels);
            difference = MeanDifference(
                screen, window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(pixels));
        }
        ASSERT_LE(difference, kMeanDifferenceAllowed)
            << "the screen did not show the dialog within " << kShowWithinMs << " ms";
        const QString text = static_cast<QAbstractButton&>(control).text();
        const QFontMetricsF metrics(control.font(), &control);
        const QRect area = TextArea(control);
        ASSERT_LE(area.left() + metrics.horizontalAdvance(text), control.width())
            << "the text is wider than its room";
        // Where the measured text ends, in the control's device pixels.
        const double textEnd = (area.left() + metrics.horizontalAdvance(text)) * scale;
        const int inkEnd = RightmostInk(screen);
        ASSERT_GE(inkEnd, 0) << "no text on the screen";
        // The last letter's ink stops short of its advance by its side bearing, hinting at the
        // device's size moves the glyphs, and their faintest shades are no ink here: two
        // logical pixels and a device pixel of slack, still less than a last letter ("t") is
        // wide.
        EXPECT_GE(inkEnd, std::floor(textEnd - 2 * scale) - 1)
            << "the text's ink ends short of the measured text: cut";
        EXPECT_LE(inkEnd, std::ceil(textEnd + scale) + 1) << "the text lies elsewhere";
        EXPECT_LT(inkEnd, screen.width() - 1) << "ink at the rectangle's edge: cut";
    });
}

INSTANTIATE_TEST_SUITE_P(StripUnderTheView, ControlTextOnScreen,
                         testing::Values(IDC_CPU, IDC_GPU, IDC_CARTOON),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == IDC_CPU   ? "Cpu"
                                                : info.param == IDC_GPU ? "Gpu"
                                                                        : "CartoonEffect");
                         });

}  // namespace
