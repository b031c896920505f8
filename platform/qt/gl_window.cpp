#include "platform/gl_window.h"

#include "platform/gl.h"

#include <QOpenGLContext>
#include <QWidget>
#include <QWindow>

#include "platform/qt/control_widget.h"
#include "platform/qt/gl_surface.h"

namespace {

constexpr int kDepthBits = 16;

QSurfaceFormat ViewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Immediate mode, GL_BGR uploads with three components and the GL_EXTENSIONS string
    // exist only in a compatibility profile; without DeprecatedFunctions Qt asks for a core one.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(kDepthBits);
    format.setSwapInterval(0);  // the timer paces the frames
    return format;
}

struct CurrentBinding {
    GLSurface* surface = nullptr;
    GLRenderContext* context = nullptr;
};

CurrentBinding& Current() {
    static CurrentBinding current;
    return current;
}

}  // namespace

GLSurface::GLSurface(CWnd& control) : m_window(std::make_unique<QWindow>()) {
    QWidget* widget = WidgetOf(&control);
    m_window->setSurfaceType(QSurface::OpenGLSurface);
    m_window->setFormat(ViewFormat());
    // Clicks and keys go to the dialog beneath, as they do for a static control.
    m_window->setFlag(Qt::WindowTransparentForInput);
    QWidget* dialog = widget->window();
    dialog->winId();  // the dialog needs a native window to parent ours
    m_window->setParent(dialog->windowHandle());
    const QPoint origin = widget->mapTo(dialog, QPoint(0, 0));
    m_window->setGeometry(origin.x(), origin.y(), widget->width(), widget->height());
    m_window->create();
    m_window->setVisible(true);
}

GLSurface::~GLSurface() {
    if (Current().surface == this) {
        MakeCurrent(nullptr, nullptr);
    }
}

Rect GLSurface::PixelRect() const {
    // QSize times a ratio rounds each side to nearest, as the native window's size is.
    const QSize pixels = m_window->size() * m_window->devicePixelRatio();
    return Rect{0, 0, pixels.width(), pixels.height()};
}

void GLSurface::DetachFromControl() {
    m_window->setVisible(false);
    m_window->setParent(nullptr);
    // Hiding the dialog may already have taken the native window down with it; a new one
    // serves the context until it is released.
    m_window->create();
}

GLRenderContext::GLRenderContext() : m_context(std::make_unique<QOpenGLContext>()) {}

GLRenderContext::~GLRenderContext() = default;

GLSurface* GetDC(CWnd* control) {
    if (!WidgetOf(control)) {
        return nullptr;
    }
    if (!control->m_surface) {
        control->m_surface = std::make_unique<GLSurface>(*control);
    }
    return control->m_surface.get();
}

void ReleaseDC(CWnd* control, GLSurface* surface) {
    if (control && surface && control->m_surface.get() == surface) {
        control->m_surface.reset();
    }
}

GLRenderContext* CreateRenderContext(GLSurface* surface) {
    if (!surface) {
        return nullptr;
    }
    auto* context = new GLRenderContext;
    context->Context()->setFormat(surface->Window()->requestedFormat());
    if (!context->Context()->create()) {
        delete context;
        return nullptr;
    }
    return context;
}

bool MakeCurrent(GLSurface* surface, GLRenderContext* context) {
    CurrentBinding& current = Current();
    if (!surface || !context) {
        if (current.context) {
            current.context->Context()->doneCurrent();
        }
        current = {};
        return true;
    }
    if (!context->Context()->makeCurrent(surface->Window())) {
        return false;
    }
    current = {surface, context};
    if (!context->m_viewportSet) {
        // The desktop's GL gives a new context the window's whole area as its viewport;
        // Mesa under X starts from a default size, so the platform sets it once here.
        const Rect pixels = surface->PixelRect();
        glViewport(0, 0, pixels.right, pixels.bottom);
        context->m_viewportSet = true;
    }
    return true;
}

void DeleteRenderContext(GLRenderContext* context) {
    if (Current().context == context) {
        MakeCurrent(nullptr, nullptr);
    }
    delete context;
}

bool SwapBuffers(GLSurface* surface) {
    CurrentBinding& current = Current();
    if (!surface || current.surface != surface || !current.context) {
        return false;
    }
    current.context->Context()->swapBuffers(surface->Window());
    ++surface->m_framesShown;
    return true;
}

unsigned long long FramesShown(const GLSurface* surface) {
    return surface ? surface->m_framesShown : 0;
}

void RestoreCurrentGLContext() {
    const CurrentBinding& current = Current();
    if (current.context && QOpenGLContext::currentContext() != current.context->Context()) {
        current.context->Context()->makeCurrent(current.surface->Window());
    }
}
