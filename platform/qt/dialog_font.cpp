#include "platform/qt/dialog_font.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

namespace {

// A group box's title sits 6 px in from its frame with 2 px of padding on either side (the
// dialog's group box style), and as far from the right end.
constexpr int kGroupTitleInset = 6 + 2;
// A glyph's ink may reach a little past its advance, and the style rounds the text's place to
// whole pixels.
constexpr double kInkSlack = 1.0;
// Point sizes tried, from the template's down to three quarters of it.
constexpr double kPointStep = 0.25;
constexpr double kSmallestShare = 0.75;

int ButtonContentsWidth(const QAbstractButton& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->isDefault()) {
            option.features |= QStyleOptionButton::DefaultButton;
        }
        if (push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
    }
    return button.style()->subElementRect(element, &option, &button).width();
}

// The control's text, as it shows it; empty for one that shows none.
QString ControlText(const QWidget& control) {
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

// The room across a control for its text, in logical pixels: its rectangle less what its style
// draws beside the text (a check box's indicator and gap, a button's frame); 0 for a control
// with no text.
int TextRoom(const QWidget& control) {
    if (ControlText(control).isEmpty()) {
        return 0;
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        return ButtonContentsWidth(*check, QStyle::SE_CheckBoxContents);
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        return ButtonContentsWidth(*radio, QStyle::SE_RadioButtonContents);
    }
    if (const auto* push = qobject_cast<const QPushButton*>(&control)) {
        return ButtonContentsWidth(*push, QStyle::SE_PushButtonContents);
    }
    if (qobject_cast<const QGroupBox*>(&control)) {
        return control.width() - 2 * kGroupTitleInset;
    }
    return control.contentsRect().width();
}

// Whether text in font fits room across and the control's height down.
bool Fits(const QWidget& control, const QFont& font) {
    const QString text = ControlText(control);
    if (text.isEmpty()) {
        return true;
    }
    const QFontMetricsF metrics(font, &control);
    const double across = metrics.horizontalAdvance(text) + kInkSlack;
    return std::ceil(across) <= TextRoom(control) &&
           std::ceil(metrics.height()) <= control.height();
}

}  // namespace

QFont DialogFont(int pointSize) {
    QFont font;
    font.setFamilies({"Liberation Sans", "Arimo", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

void FitDialogFont(QWidget& window, const std::vector<QWidget*>& controls) {
    QFont font = window.font();
    const double largest = font.pointSizeF();
    const auto allFit = [&](const QFont& candidate) {
        for (const QWidget* control : controls) {
            if (control && !Fits(*control, candidate)) {
                return false;
            }
        }
        return true;
    };
    for (double size = largest; size >= largest * kSmallestShare; size -= kPointStep) {
        font.setPointSizeF(size);
        if (allFit(font)) {
            break;
        }
    }
    window.setFont(font);
    // A control with a style sheet of its own (the group box) keeps the font it was polished
    // with instead of taking its window's anew.
    for (QWidget* control : controls) {
        if (control) {
            control->setFont(font);
        }
    }
}
