/*
 * Draws icons onto a dialog's window through a Qt painter, which is opened only if the window is
 * painting at construction; without one, or with a null icon, drawing does nothing.
 */
#include "platform/paint_dc.h"

#include <QPainter>

#include "platform/dialog.h"
#include "platform/dialog_window.h"
#include "platform/framework_constants.h"
#include "platform/icon_image.h"

CPaintDC::CPaintDC(CDialog& dialog) {
    DialogWindow* window = dialog.Window();
    if (window && window->IsPainting()) {
        m_painter = std::make_unique<QPainter>(window);
    }
}

CPaintDC::~CPaintDC() = default;

void CPaintDC::DrawIcon(int x, int y, HICON icon) {
    if (m_painter && icon) {
        const int size = GetSystemMetrics(SM_CXICON);
        m_painter->drawPixmap(x, y, icon->Pixmap(size));
    }
}
