// The running dialog's window names the program as its menu entry does: the class the X server
// holds for the window (WM_CLASS, read back with xprop as a dock reads it) is the entry's
// StartupWMClass, and the desktop file name Qt gives the desktop (on Wayland the app id) is the
// entry's file name.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <filesystem>
#include <string>

#include "platform/qt/dialog_window.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop_entry_value.h"
#include "tests/support/dialog_driver.h"

namespace {

// The window's WM_CLASS as the X server holds it: instance and class, or what xprop said.
struct WindowClass {
    std::string instance, windowClass, report;
};

WindowClass ReadWindowClass(unsigned long window) {
    const ChildProcessResult xprop =
        RunChildProcess(CONTOURA_XPROP, {"-id", std::to_string(window), "WM_CLASS"});
    WindowClass read;
    read.report = xprop.standardOutput + xprop.standardError;
    // WM_CLASS(STRING) = "instance", "class"
    const std::string& said = xprop.standardOutput;
    const std::string prefix = "WM_CLASS(STRING) = \"";
    const std::size_t start = said.find(prefix);
    if (xprop.exitCode != 0 || start == std::string::npos) {
        return read;
    }
    const std::size_t instanceEnd = said.find('"', start + prefix.size());
    const std::size_t classStart = said.find(", \"", instanceEnd);
    const std::size_t classEnd = said.find('"', classStart + 3);
    if (instanceEnd == std::string::npos || classStart != instanceEnd + 1 ||
        classEnd == std::string::npos) {
        return read;
    }
    read.instance = said.substr(start + prefix.size(), instanceEnd - start - prefix.size());
    read.windowClass = said.substr(classStart + 3, classEnd - classStart - 3);
    return read;
}

TEST(WindowIdentity, WindowClassIsTheMenuEntrysStartupWMClass) {
    const std::string startupClass = DesktopEntryValue(CONTOURA_DESKTOP_ENTRY, "StartupWMClass");
    ASSERT_FALSE(startupClass.empty()) << CONTOURA_DESKTOP_ENTRY << " has no StartupWMClass";
    TestableContouraDlg dialog;
    WindowClass read;
    RunModal(dialog, [&] { read = ReadWindowClass(dialog.Window()->winId()); });
    ASSERT_FALSE(read.windowClass.empty()) << "xprop read no WM_CLASS: " << read.report;
    EXPECT_EQ(read.windowClass, startupClass);
}

TEST(WindowIdentity, DesktopFileNameIsTheMenuEntrysName) {
    const std::string entryName = std::filesystem::path(CONTOURA_DESKTOP_ENTRY).filename().string();
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        EXPECT_EQ(QGuiApplication::desktopFileName().toStdString() + ".desktop", entryName);
    });
}

}  // namespace
