/*
 * Draws icons on a dialog's window through a QPainter that lives as long as the CPaintDC.
 */
#include "platform/paint_dc.h"

#include <QPainter>

#include "platform/dialog.h"
#include "platform/framework_constants.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/icon_image.h"

struct CPaintDC::Native {
    explicit Native(QWidget* window) : painter(window) {}
    QPainter painter;
};

CPaintDC::CPaintDC(CDialog& dialog) {
    DialogWindow* window = dialog.Window();
    // Qt lets a widget be painted only during its paint event; at other times no painter is made
    // and DrawIcon does nothing.
    if (window && window->IsPainting()) {
        m_native = std::make_unique<Native>(window);
    }
}

CPaintDC::~CPaintDC() = default;

void CPaintDC::DrawIcon(int x, int y, HICON icon) {
    if (m_native && icon) {
        const int size = GetSystemMetrics(SM_CXICON);
        m_native->painter.drawPixmap(x, y, icon->Pixmap(size));
    }
}
