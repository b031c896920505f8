// Controls of a dialog, as the program sees them: enabling, check state, text and size.
// A control outlives its widget: once the dialog's window is gone every call is harmless.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_template.h"

class GLSurface;

class CWnd {
public:
    // The window system's side of a control, which each backend defines.
    struct Native;

    CWnd(int id, ControlKind kind, std::unique_ptr<Native> native);
    ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    int GetDlgCtrlID() const { return m_id; }
    ControlKind Kind() const { return m_kind; }

    // Greys the control out (false) or gives it back its input (true).
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;

    // Check state of a radio button or check box: BST_CHECKED or BST_UNCHECKED.
    void SetCheck(int state);
    int GetCheck() const;

    std::string GetWindowText() const;

    // The control's client area in logical pixels, the screen's scale factor left out: left
    // and top are 0, right and bottom its size.
    Rect GetClientRect() const;

    // The same area in device pixels, those GL draws and reads: the view's surface's own size
    // once it has one (see GLSurface::PixelRect), the same rounding before.
    Rect GetClientRectInDevicePixels() const;

    // The window system's side of the control, for the platform layer and its tests.
    Native& GetNative() const { return *m_native; }

private:
    friend GLSurface* GetDC(CWnd* control);
    friend void ReleaseDC(CWnd* control, GLSurface* surface);
    friend class CDialog;

    // Called when the dialog's window is about to go: hands the GL surface its own window.
    void DetachSurface();

    int m_id;
    ControlKind m_kind;
    std::unique_ptr<Native> m_native;
    std::unique_ptr<GLSurface> m_surface;  // created by the first GetDC
};

// A dialog's own system menu. Its items send WM_SYSCOMMAND with their ids.
class CMenu {
public:
    struct Item {
        unsigned flags;  // MF_STRING or MF_SEPARATOR
        unsigned id;
        std::string text;
    };

    // The window system's menu that the items also go to, which each backend defines; none
    // where the backend draws the menu itself from Items().
    struct Native;

    CMenu();
    explicit CMenu(std::unique_ptr<Native> native);
    ~CMenu();
    CMenu(CMenu&&) noexcept;
    CMenu& operator=(CMenu&&) noexcept;

    // Adds a separator (MF_SEPARATOR) or a text item (MF_STRING) with a command id.
    void AppendMenu(unsigned flags, unsigned id = 0, std::string text = {});
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
    std::unique_ptr<Native> m_native;
};
