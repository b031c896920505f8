// Start-up of the main dialog: the messages it shows and the filter it decides on, on the
// real driver, on drivers Mesa cuts down, and on drivers that lack single entry points.

#include <gtest/gtest.h>

#include "gpu/gl_extensions.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_driver.h"

namespace {

struct DriverCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* expectedReport;
};

void PrintTo(const DriverCase& driver, std::ostream* out) {
    *out << driver.name << ":";
    if (driver.environment.empty()) {
        *out << " no overrides";
    }
    for (const auto& [variable, value] : driver.environment) {
        *out << " " << variable << "=\"" << value << "\"";
    }
}

class StartupOnDriver : public testing::TestWithParam<DriverCase> {};

TEST_P(StartupOnDriver, ShowsItsMessagesAndChoosesTheFilter) {
    const DriverCase& driver = GetParam();
    EnvironmentChanges environment;
    for (const auto& [variable, value] : driver.environment) {
        environment.emplace_back(variable, value);
    }
    const ChildProcessResult probe = RunChildProcess(CONTOURA_STARTUP_PROBE, {}, environment);
    ASSERT_TRUE(probe.started);
    ASSERT_TRUE(probe.finished);
    EXPECT_EQ(probe.exitCode, 0) << probe.standardError;
    EXPECT_EQ(probe.standardOutput, driver.expectedReport);
}

INSTANTIATE_TEST_SUITE_P(
    Mesa, StartupOnDriver,
    testing::Values(DriverCase{"FullDriver",
                               {},
                               "cpu mode: 0\n"
                               "radio buttons enabled: 1 1\n"
                               "radio buttons checked: 0 1\n"
                               "cartoon checked: 1\n"},
                    DriverCase{"Version15WithoutShaderExtensions",
                               {{"MESA_GL_VERSION_OVERRIDE", "1.5"},
                                {"MESA_EXTENSION_OVERRIDE",
                                 "-GL_ARB_fragment_shader -GL_ARB_vertex_shader"}},
                               "message: Your Machine not supports Opengls GL_ARB_fragment_shader\n"
                               "message: Your Machine not supports Opengls GL_ARB_vertex_shader\n"
                               "message: wglGetProc failed for :glCompileShader\n"
                               "cpu mode: 1\n"
                               "radio buttons enabled: 0 0\n"
                               "radio buttons checked: 0 0\n"
                               "cartoon checked: 1\n"},
                    DriverCase{"Version15",
                               {{"MESA_GL_VERSION_OVERRIDE", "1.5"}},
                               "message: wglGetProc failed for :glCompileShader\n"
                               "cpu mode: 1\n"
                               "radio buttons enabled: 0 0\n"
                               "radio buttons checked: 0 0\n"
                               "cartoon checked: 1\n"}),
    [](const testing::TestParamInfo<DriverCase>& info) { return info.param.name; });

// Drivers Mesa cannot imitate: the lookup seam hides single entry points.
struct MissingEntryCase {
    const char* name;
    std::set<std::string> hidden;
    std::string expectedMessage;
    int firstNullEntry;  // entries before it were found, it and those after are null
};

void PrintTo(const MissingEntryCase& missing, std::ostream* out) {
    *out << missing.name << ": hides ";
    if (missing.hidden.size() == 1) {
        *out << *missing.hidden.begin();
    } else {
        *out << missing.hidden.size() << " entry points";
    }
}

class StartupWithMissingEntryPoint : public testing::TestWithParam<MissingEntryCase> {};

std::set<std::string> AllEntryPointNames() {
    std::set<std::string> names;
    for (int i = 0; i < kGLExtensionCount; ++i) {
        names.insert(GLExtensionName(i));
    }
    return names;
}

TEST_P(StartupWithMissingEntryPoint, NamesItAndStartsOnTheCpu) {
    const MissingEntryCase& missing = GetParam();
    HiddenGLFunctions hidden(missing.hidden);
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    std::vector<bool> found;
    RunModal(dialog, [&] {
        const CGLExtensions& table = *GetGLExtensions();
        const auto* entries = reinterpret_cast<void* const*>(&table);
        for (int i = 0; i < kGLExtensionCount; ++i) {
            found.push_back(entries[i] != nullptr);
        }
        EXPECT_EQ(dialog.m_bCpuMode, 1);
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{false, false, false, false, true}));
    });
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{missing.expectedMessage});
    for (int i = 0; i < kGLExtensionCount; ++i) {
        EXPECT_EQ(found.at(i), i < missing.firstNullEntry) << GLExtensionName(i);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LookupSeam, StartupWithMissingEntryPoint,
    testing::Values(MissingEntryCase{"NothingFound", AllEntryPointNames(),
                                     "wglGetProc failed for :glCreateProgramObjectARB", 0},
                    MissingEntryCase{"NoGetAttribLocation",
                                     {"glGetAttribLocationARB"},
                                     "wglGetProc failed for :glGetAttribLocationARB",
                                     10},
                    MissingEntryCase{"NoActiveTexture",
                                     {"glActiveTexture"},
                                     "wglGetProc failed for :glActiveTexture",
                                     13}),
    [](const testing::TestParamInfo<MissingEntryCase>& info) { return info.param.name; });

static_assert(sizeof(CGLExtensions) == kGLExtensionCount * sizeof(void*),
              "the table holds exactly the entry points");

}  // namespace
