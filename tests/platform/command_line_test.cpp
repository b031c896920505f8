// The command line's file name: UTF-8 on every system, so a name beyond ASCII names the same
// file on Linux and on Windows, whose paths are UTF-16.

#include <gtest/gtest.h>

#include <string>

#include "platform/command_line.h"

namespace {

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(CommandLineFile, KeepsEveryCharacterOfItsUtf8Name) {
    CCommandLineInfo info;
    info.ParseParam("Bilder/Säge – 見本.png");
    ASSERT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(Utf8Of(info.m_strFileName.filename()), "Säge – 見本.png");
    EXPECT_EQ(Utf8Of(info.m_strFileName.parent_path()), "Bilder");
}

TEST(CommandLineFile, ASecondFileIsRefusedNamingBothInUtf8) {
    CCommandLineInfo info;
    info.ParseParam("ä.png");
    info.ParseParam("ö.png");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::AppUsageError);
    EXPECT_EQ(info.m_strError, "only one FILE can be opened, but 'ö.png' follows 'ä.png'");
}

}  // namespace
