// The main dialog: owns the whole state of the program (the view's context, both textures,
// the shader, the quad, the picture's size and the options) and routes the user's commands.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "display/gl_context.h"
#include "display/quad_mesh.h"
#include "gpu/fragment_shader.h"
#include "platform/dialog.h"
#include "platform/drop_files.h"

class CContouraDlg : public CDialog {
public:
    // startPicture: the picture to start on instead of the built-in one, as from the command
    // line; when it fails to load, the dialog says so and starts on the built-in one.
    explicit CContouraDlg(std::optional<std::filesystem::path> startPicture = std::nullopt);
    ~CContouraDlg() override;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    const MessageMap& GetMessageMap() const override;

    void OnSysCommand(unsigned commandId, std::intptr_t param);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnLoadBmp();
    void OnTimer(std::uintptr_t timerId);
    void OnAbout();
    void OnSelectCpu();
    void OnSelectGpu();
    void OnSave();
    void OnCartoonEffect();
    void OnDropFiles(HDROP dropInfo);

    // Loads the picture as Load BMP does, with its messages, then runs the current pass.
    void OpenPicture(const std::filesystem::path& path);

    // The filter passes; the current pass is the CPU's when m_bCpuMode is 1.
    void RunCpuPass();
    void ActivateGpuPass();
    void RunCurrentPass();

    // Replace the source texture with a picture and take its size; show their own messages.
    bool LoadTextureFromFile(const std::filesystem::path& path, GLuint& texture);
    bool LoadBuiltinTexture(GLuint& texture);

    HICON m_hIcon;
    std::optional<std::filesystem::path> m_startPicture;
    GLContextInfo m_glContext;
    GLuint m_nSourceTexture = 0;
    GLuint m_nResultTexture = 0;
    std::unique_ptr<CFragmentShader> m_pShader;
    QuadMesh m_quad;
    // 0 x 0 until a picture has been loaded.
    std::int32_t m_nImageWidth = 0;
    std::int32_t m_nImageHeight = 0;
    bool m_bCartoonEffect = true;
    std::int32_t m_bCpuMode = 0;  // 1: the CPU filter is shown; 0: the GPU filter
};
