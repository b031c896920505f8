// What the user sees of the boxes the program opens while its view is drawing frames: the
// screen's own pixels over each box, read from the root window as a screenshot would read them,
// come to match the box's rendering of itself, stay so while the view draws on, come back after
// another window covered the box, and stay right when the view is moved from under the box. The
// program runs on an X server of its own (with and without a window manager), so no other test's
// window can cover the box.
//
// The screen is read with one GetImage of the root window. `xwd -root` is no judge of this: when
// windows with colormaps or visuals of their own overlap (every Qt top-level window has its own
// colormap, the view a GL visual), it reads each window's part on its own and takes a box's area
// from the covered window beneath it, whose hidden pixels come back black.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/texture.h"
#include "imaging/bgr_buffer.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/gl_surface.h"
#include "resources/resource_ids.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/qt/modal_window.h"
#include "tests/support/temp_path.h"

namespace {

// The blinking caret of a text field and a focus frame may differ between two readings;
// anything left black or half painted differs by far more.
constexpr double kMeanDifferenceAllowed = 2.0;

QImage AsRgb32(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// What the display shows over an area in global coordinates.
QImage ScreenPixels(const QRect& area) {
    return AsRgb32(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                area.height()));
}

// A box's client area as it renders itself.
QImage OwnRendering(QWidget& box) {
    return AsRgb32(box.grab());
}

QRect ClientAreaOnScreen(const QWidget& box) {
    return {box.mapToGlobal(QPoint(0, 0)), box.size()};
}

// Mean absolute difference per channel, 0 to 255; 255 when the sizes differ.
double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 255.0;
    }
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(rowA[x]) - qRed(rowB[x])) +
                   std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) +
                   std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The screen over the box against the box's own rendering.
double DifferenceOnScreen(QWidget& box) {
    return MeanDifference(ScreenPixels(ClientAreaOnScreen(box)), OwnRendering(box));
}

// Lets the event loop run until the screen over the box matches the box's own rendering, up to
// the deadline; the last difference seen.
double DifferenceOnceShown(QWidget& box) {
    double difference = 255.0;
    ProcessEventsUntil([&] {
        difference = DifferenceOnScreen(box);
        return difference <= kMeanDifferenceAllowed;
    });
    return difference;
}

// Opens a box with `open` and runs `check` on it once it is the active modal window; then
// closes it with Escape, as a user would.
void WithOpenBox(CDialog& dialog, const std::function<void()>& open,
                 const std::function<void(QWidget&)>& check) {
    const bool opened = WithModalOpenedBy(dialog.Window(), open, [&](QWidget& box) {
        check(box);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_TRUE(opened) << "no box opened";
}

bool IsOneColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

// A plain window that lies over an area until the screen shows it there, as another program's
// window would.
void CoverUntilShown(const QRect& area) {
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setAttribute(Qt::WA_ShowWithoutActivating);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    cover.setPalette(palette);
    cover.setGeometry(area.adjusted(-20, -20, 20, 20));
    cover.show();
    EXPECT_TRUE(ProcessEventsUntil([&] {
        return IsOneColour(ScreenPixels(area), QColor(Qt::magenta).rgb());
    })) << "the covering window was not on the screen within "
        << kWaitDeadlineMs << " ms";
    cover.hide();
}

// The box appears on the screen, stays while the view draws on, and comes back after being
// covered; then the main dialog moves away from under it and the box is still shown whole.
void ExpectShownOnScreen(CDialog& dialog, QWidget& box) {
    CWnd& view = *dialog.GetDlgItem(IDC_DISPLAY);
    EXPECT_LE(DifferenceOnceShown(box), kMeanDifferenceAllowed)
        << "not on the screen within " << kWaitDeadlineMs << " ms";
    // About a second of the view's frames.
    WaitForFramesShown(view, 20);
    EXPECT_LE(DifferenceOnScreen(box), kMeanDifferenceAllowed) << "gone after 20 frames";

    CoverUntilShown(ClientAreaOnScreen(box));
    EXPECT_LE(DifferenceOnceShown(box), kMeanDifferenceAllowed)
        << "not repainted after being uncovered";

    // Beside the view instead of over it.
    QWidget& mainWindow = *dialog.Window();
    const QRect boxArea = box.frameGeometry();
    const QPoint from = mainWindow.pos();
    const QPoint to(std::max(0, boxArea.left() - mainWindow.frameGeometry().width() - 10),
                    mainWindow.y());
    mainWindow.move(to);
    EXPECT_TRUE(ProcessEventsUntil([&] { return from == to || mainWindow.pos() != from; }))
        << "the dialog did not move within " << kWaitDeadlineMs << " ms";
    // Frames drawn where the view is now.
    WaitForFramesShown(view, 2);
    EXPECT_LE(DifferenceOnceShown(box), kMeanDifferenceAllowed)
        << "wrong once the view moved from under it";
}

// The screen over the view's top-left corner, which no box covers.
QImage ViewCornerOnScreen(CDialog& dialog) {
    QWidget& view = *WidgetOf(dialog.GetDlgItem(IDC_DISPLAY));
    return ScreenPixels({view.mapToGlobal(QPoint(0, 0)), QSize(48, 48)});
}

bool IsOneColour(const QImage& image) {
    return image.isNull() || IsOneColour(image, image.pixel(0, 0));
}

class BoxesOnScreen : public testing::Test {
protected:
    // No message-box recorder: the real boxes open throughout.
    TestableContouraDlg m_dialog;
};

// A box and the button that opens it; a failed load's message box comes from Load BMP answered
// with a file that is not a picture.
struct BoxCase {
    const char* name;
    int button;
    bool loadsANonPicture;
};

void PrintTo(const BoxCase& box, std::ostream* out) {
    *out << box.name;
}

class EachBoxOnScreen : public BoxesOnScreen, public testing::WithParamInterface<BoxCase> {};

TEST_P(EachBoxOnScreen, ShowsAtOnceStaysAndComesBackWhenUncovered) {
    const std::filesystem::path notAPicture = UniqueTempPath("not_a_picture.png");
    std::optional<FileDialogScript> files;
    if (GetParam().loadsANonPicture) {
        std::FILE* file = std::fopen(notAPicture.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("plain text, not a picture", file);
        std::fclose(file);
        files.emplace();
        files->Answer(notAPicture);
    }
    RunModal(m_dialog, [&] {
        // The box opens over a view that is drawing frames.
        ASSERT_TRUE(WaitForFramesShown(*m_dialog.GetDlgItem(IDC_DISPLAY), 2));
        WithOpenBox(
            m_dialog, [&] { ClickControl(m_dialog, GetParam().button); },
            [&](QWidget& box) { ExpectShownOnScreen(m_dialog, box); });
    });
    std::filesystem::remove(notAPicture);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EachBoxOnScreen,
                         testing::Values(BoxCase{"AboutBox", IDC_ABOUT, false},
                                         BoxCase{"OpenDialog", IDOK, false},
                                         BoxCase{"BmpLoadingFailed", IDOK, true}),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BoxesOnScreen, ViewGoesOnDrawingFramesWhileABoxIsOpen) {
    RunModal(m_dialog, [&] {
        QImage before;
        ASSERT_TRUE(ProcessEventsUntil([&] {
            before = ViewCornerOnScreen(m_dialog);
            return !IsOneColour(before);
        })) << "the view's edges were not on the screen within "
            << kWaitDeadlineMs << " ms";
        WithOpenBox(
            m_dialog, [&] { ClickControl(m_dialog, IDC_ABOUT); },
            [&](QWidget&) {
                // A flat picture has no edges: only new frames change the screen's corner.
                RestoreCurrentGLContext();
                const int width = m_dialog.m_nImageWidth, height = m_dialog.m_nImageHeight;
                std::vector<std::uint8_t> grey(AlignedRowLength(width) * std::size_t(height), 128);
                ASSERT_TRUE(UploadTexture(m_dialog.m_nSourceTexture, grey.data(), width, height));
                QImage corner;
                ProcessEventsUntil([&] {
                    corner = ViewCornerOnScreen(m_dialog);
                    return IsOneColour(corner);
                });
                EXPECT_TRUE(IsOneColour(corner))
                    << "no new frame on the screen within " << kWaitDeadlineMs << " ms";
                EXPECT_NE(corner, before);
            });
    });
}

}  // namespace
