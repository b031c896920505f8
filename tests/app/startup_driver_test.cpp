// Start-up of the main dialog on the real driver and on drivers Mesa cuts down, each in a
// probe process of its own: Mesa reads its overrides only when a process starts. The probe
// reports the messages start-up showed and the filter it decided on.
//
// Under Wine a child's Unix environment, which Mesa reads, is its parent's; the environment a
// Windows program gives CreateProcessW reaches only the child's Windows side. The Windows
// build therefore runs each case in a test program started with that case's overrides.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/support/child_process.h"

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

// Every case, or where CONTOURA_DRIVER_CASE is defined only the one it names: the Windows build
// runs each case in a program of its own (see tests/app/CMakeLists.txt).
std::vector<DriverCase> DriverCases() {
    std::vector<DriverCase> cases = {
        DriverCase{"FullDriver",
                   {},
                   "cpu mode: 0\n"
                   "radio buttons enabled: 1 1\n"
                   "radio buttons checked: 0 1\n"
                   "cartoon checked: 1\n"},
        DriverCase{"Version15WithoutShaderExtensions",
                   {{"MESA_GL_VERSION_OVERRIDE", "1.5"},
                    {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_fragment_shader -GL_ARB_vertex_shader"}},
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
                   "cartoon checked: 1\n"}};
#ifdef CONTOURA_DRIVER_CASE
    std::erase_if(cases, [](const DriverCase& c) {
        return std::string_view(c.name) != CONTOURA_DRIVER_CASE;
    });
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Mesa, StartupOnDriver, testing::ValuesIn(DriverCases()),
                         [](const testing::TestParamInfo<DriverCase>& info) {
                             return info.param.name;
                         });

}  // namespace
