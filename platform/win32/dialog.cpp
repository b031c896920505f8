/*
 * Runs a dialog template as a modal Win32 dialog. DoModal starts the system's dialog loop with
 * DialogWindow::Procedure, which on WM_INITDIALOG sets m_window and has CreateWindowFromTemplate
 * tie the control objects to the real child windows. While m_window is null, before and after that
 * run, the methods that need a window do nothing or return an empty result. DestroyWindow ends the
 * run on the object's side.
 */
#include "platform/dialog.h"

#include <new>

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/win32/control_window.h"
#include "platform/win32/dialog_resource.h"
#include "platform/win32/dialog_window.h"

namespace {

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

}  // namespace

HWND HandleOf(const CDialog* dialog) {
    return dialog && dialog->Window() ? dialog->Window()->Handle() : nullptr;
}

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

CDialog::~CDialog() {
    DestroyWindow();
}

void CDialog::CreateWindowFromTemplate() {
    // The dialog manager has created the window and its controls in template order, which is
    // also the order of the window's children.
    m_controls.clear();
    m_anonymousControls.clear();
    HWND child = GetWindow(m_window->Handle(), GW_CHILD);
    for (const ControlTemplate& control : m_template.controls) {
        auto item = std::make_unique<CWnd>(control.id, control.kind,
                                           std::make_unique<CWnd::Native>(CWnd::Native{child}));
        // Controls without an id all share kNoControlId, so in the map each would replace the one
        // before; a list keeps them all.
        if (control.id == kNoControlId) {
            m_anonymousControls.push_back(std::move(item));
        } else {
            m_controls[control.id] = std::move(item);
        }
        // If the window has fewer children than the template has controls, the remaining controls
        // get a null window.
        child = child ? GetWindow(child, GW_HWNDNEXT) : nullptr;
    }
}

// Drops the object's side only, and may run twice, as it does when the destructor follows DoModal.
void CDialog::DestroyWindow() {
    m_timers.clear();
    m_window.reset();
}

int CDialog::DoModal() {
    // What a run reports unless EndDialog sets another result; the resets also let the same object
    // be shown again.
    m_result = IDCANCEL;
    m_ended = false;
    m_systemMenu = CMenu{};
    CDialog* owner = AfxGetMainWnd();
    HWND ownerWindow = owner && owner != this ? HandleOf(owner) : nullptr;
    RunningDialogs().push_back(this);

    // The executable's own template resource when it has one; the template data otherwise.
    const LPCWSTR name = MAKEINTRESOURCEW(m_template.id);
    const auto parameter = reinterpret_cast<LPARAM>(this);
    INT_PTR shown;
    if (FindResourceW(Module(), name, RT_DIALOG)) {
        shown = DialogBoxParamW(Module(), name, ownerWindow, DialogWindow::Procedure, parameter);
    } else {
        // The call below returns only when the dialog closes, so this local buffer outlives its
        // use.
        const std::vector<std::uint32_t> resource = BuildDialogResource(m_template);
        shown =
            DialogBoxIndirectParamW(Module(), reinterpret_cast<LPCDLGTEMPLATEW>(resource.data()),
                                    ownerWindow, DialogWindow::Procedure, parameter);
    }

    std::erase(RunningDialogs(), this);
    DestroyWindow();
    // -1 means the system could not show the dialog; otherwise the result is the one EndDialog
    // stored, not the system's return value.
    return shown == -1 ? -1 : m_result;
}

void CDialog::EndDialog(int result) {
    // Both members are set before the window is told, and count even while OnInitDialog runs:
    // InitDialog then sees m_ended and skips the centring.
    m_result = result;
    m_ended = true;
    if (m_window) {
        ::EndDialog(m_window->Handle(), result);
    }
}

bool CDialog::SetTimer(std::uintptr_t timerId, int periodMs) {
    // A negative period cast to UINT would become a huge one: -1 would turn into 4294967295 ms.
    if (!m_window || periodMs < 0) {
        return false;
    }
    // The window system's timer ids are the program's own.
    return ::SetTimer(m_window->Handle(), timerId, static_cast<UINT>(periodMs), nullptr) != 0;
}

CMenu* CDialog::GetSystemMenu() {
    if (!m_window) {
        return nullptr;
    }
    // Bound once per window. Each run makes a new DialogWindow with the flag cleared, so the menu
    // that DoModal reset is bound again to the new window's own.
    if (!m_window->m_systemMenuBound) {
        HMENU menu = ::GetSystemMenu(m_window->Handle(), FALSE);
        m_systemMenu = CMenu(std::make_unique<CMenu::Native>(CMenu::Native{menu}));
        m_window->m_systemMenuBound = true;
    }
    return &m_systemMenu;
}

void CDialog::SetIcon(HICON icon, bool bigIcon) {
    if (m_window) {
        ::SendMessageW(m_window->Handle(), WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                       reinterpret_cast<LPARAM>(icon));
    }
}

bool CDialog::IsIconic() const {
    return m_window && ::IsIconic(m_window->Handle());
}

Rect CDialog::GetClientRect() const {
    RECT client{};
    if (!m_window || !::GetClientRect(m_window->Handle(), &client)) {
        return {};
    }
    return {client.left, client.top, client.right, client.bottom};
}

void CDialog::PrepareForHandler() {}

std::intptr_t CDialog::DefaultByWindowSystem(const DialogMessage& message) {
    // The dialog manager handles the window's own message once the procedure returns; a
    // message the program sent itself has nothing more to it.
    if (m_window && m_window->IsHandling(message.message)) {
        // This makes DialogWindow::Handle return FALSE to the dialog manager, and the 0 returned
        // below is then ignored.
        m_window->RequestDefault();
    }
    return 0;
}
