// The Qt window behind a CDialog: turns keys, clicks, closing, timers, painting and dropped
// files into dialog messages. Internal to the platform layer; tests may use it to reach real
// widgets.
#pragma once

#include <QDialog>

class CDialog;
class QMenu;

class DialogWindow : public QDialog {
public:
    explicit DialogWindow(CDialog& owner);
    ~DialogWindow() override;

    // Opens the dialog's system menu at a position in the dialog's coordinates.
    void ShowSystemMenu(const QPoint& position);

    // The system menu while it is open, for tests; null otherwise.
    QMenu* OpenSystemMenu() const { return m_openMenu; }

    // The command id that Enter sends when the focus is not on a push button.
    void SetDefaultCommand(int controlId) { m_defaultCommand = controlId; }

    // True while a WM_PAINT is being handled.
    bool IsPainting() const { return m_paintEvent != nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class CDialog;

    void SendCommand(int controlId);
    // True while a box or dialog opened over this one takes the input, as the desktop
    // disables the owner of a modal window.
    bool IsBlockedByAnotherDialog() const;
    void DefaultPaint();

    CDialog& m_owner;
    int m_defaultCommand = 1;
    QMenu* m_openMenu = nullptr;
    QPaintEvent* m_paintEvent = nullptr;  // while a WM_PAINT is being handled
};
