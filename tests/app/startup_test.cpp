// Start-up of the main dialog on drivers that lack single entry points: the lookup seam hides
// them in this process. (Drivers Mesa cuts down: startup_driver_test.cpp.)

#include <gtest/gtest.h>

#include "gpu/gl_extensions.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"

namespace {

// Drivers Mesa cannot imitate: the lookup seam hides single entry points.
struct MissingEntryCase {
    const char* name;
    // Names the lookup is to report as not found.
    std::set<std::string> hidden;
    std::string expectedMessage;
    int firstNullEntry;  // entries before it were found, it and those after are null
};

// GoogleTest prints a case with this: one hidden name is written out, a larger set only as its
// count.
void PrintTo(const MissingEntryCase& missing, std::ostream* out) {
    *out << missing.name << ": hides ";
    if (missing.hidden.size() == 1) {
        *out << *missing.hidden.begin();
    } else {
        *out << missing.hidden.size() << " entry points";
    }
}

class StartupWithMissingEntryPoint : public testing::TestWithParam<MissingEntryCase> {};

// The names come from the program's own table, so the set follows when entries change.
std::set<std::string> AllEntryPointNames() {
    std::set<std::string> names;
    for (int i = 0; i < kGLExtensionCount; ++i) {
        names.insert(GLExtensionName(i));
    }
    return names;
}

TEST_P(StartupWithMissingEntryPoint, NamesItAndStartsOnTheCpu) {
    const MissingEntryCase& missing = GetParam();
    // In force before the dialog starts, as the entry points are looked up during start-up.
    HiddenGLFunctions hidden(missing.hidden);
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    std::vector<bool> found;
    RunModal(dialog, [&] {
        const CGLExtensions& table = *GetGLExtensions();
        // Views the table as an array of pointers to walk it by index; this depends on the
        // static_assert at the end of the file.
        const auto* entries = reinterpret_cast<void* const*>(&table);
        for (int i = 0; i < kGLExtensionCount; ++i) {
            found.push_back(entries[i] != nullptr);
        }
        EXPECT_EQ(dialog.m_bCpuMode, 1);
        // Both radio buttons are disabled and unchecked; only cartoon is checked.
        EXPECT_EQ(ReadControlStates(dialog), (ControlStates{false, false, false, false, true}));
    });
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{missing.expectedMessage});
    for (int i = 0; i < kGLExtensionCount; ++i) {
        // The lookup stops at the first failure. With only glGetAttribLocationARB hidden, entries
        // 0 to 9 are found and from 10 on they are null, though nothing hides the later ones.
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

// A member that is no entry point, or a count left behind, would upset the walk by index and fails
// here.
static_assert(sizeof(CGLExtensions) == kGLExtensionCount * sizeof(void*),
              "the table holds exactly the entry points");

}  // namespace
