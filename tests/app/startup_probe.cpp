// Starts the main dialog on whatever driver the environment gives (on the picture file named
// as its argument, if any), prints what start-up showed and decided, and closes it. The start-up
// tests run it under Mesa's overrides, which take effect only when a process starts.

#include <cstdio>

#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/test_application.h"

int main(int argc, char** argv) {
    TestApplication application(argc, argv);
    MessageBoxRecorder messages;
    std::optional<std::filesystem::path> startPicture;
    if (argc > 1) {
        startPicture = argv[1];
    }
    TestableContouraDlg dialog(startPicture);
    RunModal(dialog, [&] {
        const ControlStates states = ReadControlStates(dialog);
        for (const std::string& text : messages.Texts()) {
            std::printf("message: %s\n", text.c_str());
        }
        std::printf("cpu mode: %d\n", dialog.m_bCpuMode);
        std::printf("radio buttons enabled: %d %d\n", states.cpuEnabled, states.gpuEnabled);
        std::printf("radio buttons checked: %d %d\n", states.cpuChecked, states.gpuChecked);
        std::printf("cartoon checked: %d\n", states.cartoonChecked);
        if (startPicture) {
            // The edge image's size tells that the CPU pass ran on the picture.
            GLint width = 0, height = 0;
            glBindTexture(GL_TEXTURE_2D, dialog.m_nResultTexture);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            std::printf("picture: %d x %d, edges %d x %d\n", dialog.m_nImageWidth,
                        dialog.m_nImageHeight, width, height);
        }
    });
    return 0;
}
