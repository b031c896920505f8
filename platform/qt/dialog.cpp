/*
 * Runs a modal dialog on Qt from a template. DoModal builds the window and its widgets, hangs it
 * on the main dialog, lets OnInitDialog prepare it, and then stays in Qt's event loop until the
 * window is done. Button clicks travel from the widgets to the window as command numbers, and
 * EndDialog stores the result that DoModal returns after taking the window down. A non-null
 * m_window marks the time when a window exists, and the calls that need one test it first.
 */
#include "platform/dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <new>
#include <vector>

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/dialog_font.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/gl_surface.h"
#include "platform/qt/icon_image.h"

namespace {

// Windows draws a group box's title on its top border, with the controls inside the frame.
constexpr const char* kGroupBoxStyle =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }";

// Which way a control takes the keyboard focus: tab stops by Tab and click, the rest by click
// only, and text, icons and frames never.
Qt::FocusPolicy FocusPolicyFor(const ControlTemplate& control) {
    switch (control.kind) {
        case ControlKind::StaticText:
        case ControlKind::StaticIcon:
        case ControlKind::GroupBox:
            return Qt::NoFocus;
        default:
            return (control.styles & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

// The parent owns the widget by Qt's rule, so the plain pointer returned must not be deleted by
// the caller.
QWidget* CreateControlWidget(const ControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromUtf8(control.text.data(), qsizetype(control.text.size()));
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(text, parent);
            // An auto-default button takes over as the default while it has the focus, so Enter
            // presses the focused button instead of the template's default one.
            button->setAutoDefault(true);
            button->setDefault(control.kind == ControlKind::DefPushButton);
            return button;
        }
        case ControlKind::StaticText: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Left to itself a QLabel guesses the format, and text that looks like markup would be
            // rendered as rich text.
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::StaticIcon: {
            auto* label = new QLabel(parent);
            // Without an icon the label stays empty but still holds its place in the dialog.
            if (HICON icon = LoadIcon(control.iconId)) {
                const int size = GetSystemMetrics(SM_CXICON);
                label->setPixmap(icon->Pixmap(size));
            }
            return label;
        }
        case ControlKind::GroupBox: {
            auto* group = new QGroupBox(text, parent);
            group->setStyleSheet(kGroupBoxStyle);
            return group;
        }
        case ControlKind::AutoRadioButton: {
            auto* radio = new QRadioButton(text, parent);
            radio->setAutoExclusive(false);  // its group's QButtonGroup decides
            return radio;
        }
        case ControlKind::AutoCheckBox:
            return new QCheckBox(text, parent);
    }
    return nullptr;
}

// A dialog whose template sits at 0, 0 opens centred: on its owner, or on the screen.
void Centre(QWidget& window) {
    const QWidget* owner = window.parentWidget();
    QRect area = owner ? owner->frameGeometry() : QRect();
    // Empty when there is no owner, or when the owner's frame has no size.
    if (area.isEmpty()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            area = screen->availableGeometry();
        }
    }
    QRect frame = window.frameGeometry();
    // An area of 1000 by 800 at 0, 0 has its centre at 499, 399, so a frame of 400 by 300 lands at
    // 300, 250. The frame's corner is the right one to pass on, as move() places a top-level
    // window by its frame.
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

}  // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

// After DoModal the window is already gone and this does nothing; it matters only when the dialog
// goes away with its window still up.
CDialog::~CDialog() {
    DestroyWindow();
}

void CDialog::CreateWindowFromTemplate() {
    m_window = std::make_unique<DialogWindow>(*this);
    DialogWindow& window = *m_window;
    window.setWindowTitle(
        QString::fromUtf8(m_template.caption.data(), qsizetype(m_template.caption.size())));
    window.setFont(DialogFont(m_template.pointSize));
    const Rect client = MapDialogRect(0, 0, m_template.cx, m_template.cy);
    window.setFixedSize(client.Width(), client.Height());

    QButtonGroup* radioGroup = nullptr;
    QWidget* previousTabStop = nullptr;
    m_controls.clear();
    m_anonymousControls.clear();
    std::vector<QWidget*> widgets;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControlWidget(control, &window);
        const Rect area = MapDialogRect(control.x, control.y, control.cx, control.cy);
        widget->setGeometry(area.left, area.top, area.Width(), area.Height());
        widget->setFocusPolicy(FocusPolicyFor(control));
        widgets.push_back(widget);
        if (widget->focusPolicy() != Qt::NoFocus) {
            // Each focusable widget is chained behind the one before it, so Tab follows the
            // template's order.
            if (previousTabStop) {
                QWidget::setTabOrder(previousTabStop, widget);
            }
            previousTabStop = widget;
        }

        // WS_GROUP closes the running group, and the next radio button opens a new one. Radio
        // buttons A (WS_GROUP), B, C (WS_GROUP), D give the groups A, B and C, D. All of them
        // share the window as parent, so exclusivity by parent would let only one of the four be
        // checked.
        if (control.styles & WS_GROUP) {
            radioGroup = nullptr;
        }
        if (control.kind == ControlKind::AutoRadioButton) {
            if (!radioGroup) {
                radioGroup = new QButtonGroup(&window);
            }
            radioGroup->addButton(static_cast<QRadioButton*>(widget));
        }
        if (control.kind == ControlKind::DefPushButton) {
            window.SetDefaultCommand(control.id);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const int id = control.id;
            // The id is captured by value because the loop's variables are gone when a click
            // comes. With the window as context object, Qt drops the connection when the window is
            // destroyed.
            QObject::connect(button, &QAbstractButton::clicked, &window,
                             [this, id] { m_window->SendCommand(id); });
        }

        auto item = std::make_unique<CWnd>(control.id, control.kind,
                                           std::make_unique<CWnd::Native>(CWnd::Native{widget}));
        // Controls without an id all carry the same number, so in the map each would replace the
        // one before; the list keeps them all.
        if (control.id == kNoControlId) {
            m_anonymousControls.push_back(std::move(item));
        } else {
            m_controls[control.id] = std::move(item);
        }
    }
    FitDialogFont(window, widgets);
    // Painted in template order, so a group box stays behind the buttons it frames.
    for (QWidget* child : window.findChildren<QGroupBox*>()) {
        child->lower();
    }
}

void CDialog::DestroyWindow() {
    if (!m_window) {
        return;
    }
    DetachControls();
    // The keys are timer numbers of this window, and mean nothing once it is destroyed.
    m_timers.clear();
    m_window.reset();
    // Qt may drop the current context while it takes windows down; the program's owner still
    // releases its GL objects with it, after the window is gone.
    RestoreCurrentGLContext();
}

int CDialog::DoModal() {
    // The result if the window closes without EndDialog, by its close button for instance.
    m_result = IDCANCEL;
    m_ended = false;
    m_systemMenu = CMenu{};
    CreateWindowFromTemplate();
    CDialog* owner = AfxGetMainWnd();
    if (owner && owner != this && owner->Window()) {
        // The flags are passed again because setParent with a parent alone clears them, which
        // would turn the dialog into a child widget inside its owner. The new parent is also what
        // Centre places the dialog on.
        m_window->setParent(owner->Window(), m_window->windowFlags());
    }
    RunningDialogs().push_back(this);

    bool focusFirstTabStop = false;
    try {
        focusFirstTabStop = OnInitDialog();
    } catch (const std::bad_alloc&) {
        // The dialog still opens after this unless it has been ended, with the focus left as it
        // is.
        ReportOutOfMemory();
    }
    // EndDialog may have been called from OnInitDialog. No event loop was running for done() to
    // stop then, so exec() would show the window and wait all the same.
    if (!m_ended) {
        m_window->adjustSize();
        Centre(*m_window);
        if (focusFirstTabStop) {
            m_window->focusNextChild();
        }
        m_window->exec();
    }

    std::erase(RunningDialogs(), this);
    DestroyWindow();
    return m_result;
}

void CDialog::EndDialog(int result) {
    // Stored here because DoModal ignores what exec() returns and reads m_result, which outlives
    // the window.
    m_result = result;
    m_ended = true;
    if (m_window) {
        m_window->done(result);
    }
}

bool CDialog::SetTimer(std::uintptr_t timerId, int periodMs) {
    if (!m_window) {
        return false;
    }
    const int windowSystemId = m_window->startTimer(periodMs);
    if (windowSystemId == 0) {
        return false;
    }
    // Qt numbers its timers itself, so the map leads from its number back to the caller's: if Qt
    // answers 5 for timer 1, entry 5 holds 1.
    m_timers[windowSystemId] = timerId;
    return true;
}

CMenu* CDialog::GetSystemMenu() {
    return m_window ? &m_systemMenu : nullptr;
}

void CDialog::SetIcon(HICON icon, bool /*bigIcon*/) {
    // One window icon serves the caption and the taskbar; the window system picks the size.
    if (m_window && icon) {
        m_window->setWindowIcon(icon->Icon());
    }
}

bool CDialog::IsIconic() const {
    return m_window && m_window->isMinimized();
}

Rect CDialog::GetClientRect() const {
    if (!m_window) {
        return {};
    }
    return {0, 0, m_window->width(), m_window->height()};
}

void CDialog::PrepareForHandler() {
    // Other contexts may have been made current while Qt composed a window; handlers draw
    // with the one the program chose.
    RestoreCurrentGLContext();
}

std::intptr_t CDialog::DefaultByWindowSystem(const DialogMessage& message) {
    // Painting is the one message with default work here; the others just get 0.
    if (message.message == WM_PAINT && m_window) {
        m_window->DefaultPaint();
    }
    return 0;
}
