/*
 * Sets up, redraws and tears down the main dialog. OnInitDialog makes the GL context, tests for
 * shader support and settles m_bCpuMode, loads the first picture and runs the first pass; the
 * message map then leads clicks, drops and timer ticks to their handlers. A pass prepares what is
 * shown, while the timer draws it through DrawFrame, so a command needs no drawing call of its
 * own. OnCancel and the destructor share the clean-up, and both need the context alive.
 */
#include "app/contoura_dlg.h"

#include <cstring>

#include "display/frame.h"
#include "display/texture.h"
#include "gpu/gl_extensions.h"
#include "gpu/gpu_pass.h"
#include "platform/image_codec.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uintptr_t kRedrawTimerId = 0;
constexpr int kRedrawPeriodMs = 50;

// A substring test, so an extension whose name merely begins with the one asked for passes.
bool ExtensionStringHas(const char* extension) {
    // glGetString gives null when no context is current, and the extension then counts as missing.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, extension);
}

}  // namespace

CContouraDlg::CContouraDlg(std::optional<std::filesystem::path> startPicture)
    : CDialog(MainDialogTemplate()),
      m_hIcon(LoadIcon(IDI_MAIN)),
      m_startPicture(std::move(startPicture)) {}

CContouraDlg::~CContouraDlg() {
    // Members are destroyed after this body, so the context still exists for these deletions.
    ReleaseQuad(m_quad);
    DeleteTexture(m_nResultTexture);
    DeleteTexture(m_nSourceTexture);
    // m_glContext releases the context and the view's surface as it goes.
}

const MessageMap& CContouraDlg::GetMessageMap() const {
    static const MessageMap map = {
        SysCommandEntry(&CContouraDlg::OnSysCommand),
        PaintEntry(&CContouraDlg::OnPaint),
        QueryDragIconEntry(&CContouraDlg::OnQueryDragIcon),
        ClickedEntry(IDOK, &CContouraDlg::OnLoadBmp),
        TimerEntry(&CContouraDlg::OnTimer),
        ClickedEntry(IDC_ABOUT, &CContouraDlg::OnAbout),
        ClickedEntry(IDC_CPU, &CContouraDlg::OnSelectCpu),
        ClickedEntry(IDC_GPU, &CContouraDlg::OnSelectGpu),
        ClickedEntry(IDC_SAVE, &CContouraDlg::OnSave),
        ClickedEntry(IDC_CARTOON, &CContouraDlg::OnCartoonEffect),
        DropFilesEntry(&CContouraDlg::OnDropFiles),
    };
    return map;
}

bool CContouraDlg::OnInitDialog() {
    StartImageDecoding();
    // Starts on the GPU filter; a failed check below switches to the CPU for the whole run, and
    // later checks never switch back.
    m_bCpuMode = 0;
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu()) {
        const std::string aboutText = LoadString(IDS_ABOUT);
        // Without its text, the item and its separator are both left out.
        if (!aboutText.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUT, aboutText);
        }
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    DragAcceptFiles(*this, true);

    // This has to precede the extension checks and the loading of entry points, which need a
    // current context.
    CreateGLContext(GetDlgItem(IDC_DISPLAY), m_glContext);

    if (!ExtensionStringHas("GL_ARB_fragment_shader")) {
        AfxMessageBox("Your Machine not supports Opengls GL_ARB_fragment_shader");
        m_bCpuMode = 1;
    }
    if (!ExtensionStringHas("GL_ARB_vertex_shader")) {
        AfxMessageBox("Your Machine not supports Opengls GL_ARB_vertex_shader");
        m_bCpuMode = 1;
    }
    std::string missingEntryPoint;
    if (!LoadGLExtensions(*GetGLExtensions(), missingEntryPoint)) {
        AfxMessageBox("wglGetProc failed for :" + missingEntryPoint);
        m_bCpuMode = 1;
    }

    InitFrameState();
    InitQuad(m_quad);
    StoreViewQuad(m_quad);

    // The shader is built only when both extensions and the entry points were found; if its load
    // fails, the CPU filter takes over.
    if (m_bCpuMode == 0) {
        m_pShader = std::make_unique<CFragmentShader>();
        if (!m_pShader->Load()) {
            std::string error;
            AfxMessageBox(HasLastError(error) ? error : "Unknown Error");
            m_bCpuMode = 1;
        }
    }

    // A picture that fails gives its message as Load BMP would, and the built-in one is shown.
    if (!m_startPicture || !LoadTextureFromFile(*m_startPicture, m_nSourceTexture)) {
        LoadBuiltinTexture(m_nSourceTexture);
    }
    // A tick every 50 ms allows at most 20 redraws a second.
    SetTimer(kRedrawTimerId, kRedrawPeriodMs);

    if (m_bCpuMode == 0) {
        GetDlgItem(IDC_GPU)->SetCheck(BST_CHECKED);
        ActivateGpuPass();
    } else {
        // A CPU-only start: the choice between the filters stays off for the whole run.
        GetDlgItem(IDC_CPU)->EnableWindow(false);
        GetDlgItem(IDC_GPU)->EnableWindow(false);
        RunCpuPass();
    }
    // Matches m_bCartoonEffect, which starts as true and which the pass above has already used.
    GetDlgItem(IDC_CARTOON)->SetCheck(BST_CHECKED);
    return true;
}

void CContouraDlg::OnCancel() {
    // The GPU objects go while the context is still current; textures and the context
    // itself go with the dialog object.
    if (m_pShader) {
        m_pShader->Release();
        m_pShader.reset();
    }
    g_pGLExtensions.reset();
    CDialog::OnCancel();
}

void CContouraDlg::OnTimer(std::uintptr_t /*timerId*/) {
    DrawFrame(m_glContext, m_quad);
}

void CContouraDlg::RunCurrentPass() {
    if (m_bCpuMode == 1) {
        RunCpuPass();
    } else {
        ActivateGpuPass();
    }
}

// The leading :: names the free function; without it the call would find this method instead.
void CContouraDlg::ActivateGpuPass() {
    ::ActivateGpuPass(
        {m_pShader.get(), m_nSourceTexture, m_nImageWidth, m_nImageHeight, m_bCartoonEffect});
}
