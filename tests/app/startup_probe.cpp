// Starts the main dialog on whatever driver the environment gives, prints what start-up
// showed and decided, and closes it. The start-up tests run it under Mesa's overrides, which
// take effect only when a process starts.

#include <QApplication>
#include <cstdio>

#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        const ControlStates states = ReadControlStates(dialog);
        for (const std::string& text : messages.Texts()) {
            std::printf("message: %s\n", text.c_str());
        }
        std::printf("cpu mode: %d\n", dialog.m_bCpuMode);
        std::printf("radio buttons enabled: %d %d\n", states.cpuEnabled, states.gpuEnabled);
        std::printf("radio buttons checked: %d %d\n", states.cpuChecked, states.gpuChecked);
        std::printf("cartoon checked: %d\n", states.cartoonChecked);
    });
    return 0;
}
