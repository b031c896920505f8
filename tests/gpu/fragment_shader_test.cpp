// Compiling the edge shader into the program, the texts a failed start leaves for the user,
// and releasing the shader object and the program afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "gpu/fragment_shader.h"
#include "gpu/gl_extensions.h"
#include "tests/gpu/counting_extensions.h"
#include "tests/gpu/gpu_filter_fixture.h"

namespace {

// The expected error is this prefix with the driver's whole log appended, as UTF-8.
const std::string kCompileFailed = "Shader Compilation failed.\n Error:\n";

class ShaderProgramTest : public GpuFilterTest {};

// Copies the text with its NUL but reports a length without it, as the GL does. The assertion
// leaves only this function, so a text too long for the buffer fails the test with log and length
// unwritten.
void WriteLog(const char* text, GLsizei maxLength, GLsizei* length, GLcharARB* log) {
    const auto count = static_cast<GLsizei>(std::strlen(text));
    ASSERT_LT(count, maxLength);
    std::memcpy(log, text, static_cast<std::size_t>(count) + 1);
    *length = count;
}

void WarningLog(GLhandleARB, GLsizei maxLength, GLsizei* length, GLcharARB* log) {
    WriteLog("0:12(7): warning: `fUnused' declared but never used\n", maxLength, length, log);
}

// A driver fills the buffer it is given, up to one byte for the NUL.
void FullLog(GLhandleARB, GLsizei maxLength, GLsizei* length, GLcharARB* log) {
    // The LogFillsTheBuffer case expects 799 of these, which ties it to a loader buffer of 800
    // bytes: 799 characters and the NUL.
    std::memset(log, 'w', static_cast<std::size_t>(maxLength - 1));
    log[maxLength - 1] = '\0';
    *length = maxLength - 1;
}

// Byte E9 must come out as C3 A9, and A0 as C2 A0.
void Latin1Log(GLhandleARB, GLsizei maxLength, GLsizei* length, GLcharARB* log) {
    WriteLog("caf\xE9 \xA0ok", maxLength, length, log);
}

// One driver behaviour and what Load must make of it. The prepare function changes the entry-point
// table, and lastError is the exact text expected, which is "No Error" after a success.
struct LoadCase {
    const char* name;
    void (*prepare)(CGLExtensions& table);
    bool loads;
    std::string lastError;
    bool makesShaderObject;
};

void PrintTo(const LoadCase& loadCase, std::ostream* out) {
    *out << loadCase.name;
}

// Any text in the log fails the load, even a mere warning from a shader that compiled. Only an
// empty or unavailable log counts as success.
const LoadCase kLoadCases[] = {
    {"CleanCompile", [](CGLExtensions&) {}, true, "No Error", true},
    {"WarningOnly", [](CGLExtensions& t) { t.glGetInfoLogARB = WarningLog; }, false,
     kCompileFailed + "0:12(7): warning: `fUnused' declared but never used\n", true},
    {"LogFillsTheBuffer", [](CGLExtensions& t) { t.glGetInfoLogARB = FullLog; }, false,
     kCompileFailed + std::string(799, 'w'), true},
    // Bytes past 7 bits are Latin-1 characters, written as UTF-8.
    {"LogBeyondSevenBits", [](CGLExtensions& t) { t.glGetInfoLogARB = Latin1Log; }, false,
     kCompileFailed + "caf\xC3\xA9 \xC2\xA0ok", true},
    {"NoShaderCreation", [](CGLExtensions& t) { t.glCreateShaderObjectARB = nullptr; }, false,
     "0 == m_hShaderHandle GL_FRAGMENT_PROGRAM_ARB shader creation failed", false},
    // Without a log to read, the log length stays 0, which counts as a clean compile.
    {"NoInfoLog", [](CGLExtensions& t) { t.glGetInfoLogARB = nullptr; }, true, "No Error", true},
};

class ShaderLoadTest : public GpuFilterTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ShaderLoadTest, LeavesTheTextForStartUpToShow) {
    const LoadCase& loadCase = GetParam();
    m_pShader = std::make_unique<CFragmentShader>();
    ASSERT_NE(g_hProgram, 0u);
    // The table is changed only after the constructor has made the program, so each case affects
    // Load alone.
    loadCase.prepare(*GetGLExtensions());
    EXPECT_EQ(m_pShader->Load(), loadCase.loads);
    EXPECT_EQ(g_strLastError, loadCase.lastError);
    std::string text;
    // HasLastError hands out the text in both cases; only its result tells a failure from "No
    // Error".
    EXPECT_EQ(HasLastError(text), !loadCase.loads);
    EXPECT_EQ(text, loadCase.lastError);
    EXPECT_EQ(m_pShader->m_hShaderHandle != 0, loadCase.makesShaderObject);
}

TEST_P(ShaderLoadTest, ReleaseDeletesTheShaderObjectThenTheProgram) {
    const LoadCase& loadCase = GetParam();
    m_pShader = std::make_unique<CFragmentShader>();
    loadCase.prepare(*GetGLExtensions());
    m_pShader->Load();
    // Release sets both handles to 0, so they are copied first for the comparison below.
    const GLhandleARB shader = m_pShader->m_hShaderHandle;
    const GLhandleARB program = g_hProgram;
    // Counting starts after Load, so that only the calls Release makes are recorded.
    CountingExtensions counting;
    EXPECT_TRUE(m_pShader->Release());
    std::vector<std::tuple<GLhandleARB>> deleted;
    // Where no shader object was made, its handle is 0 and Release must not pass that to the
    // driver.
    if (loadCase.makesShaderObject) {
        deleted.emplace_back(shader);
    }
    deleted.emplace_back(program);
    // Comparing whole vectors checks the number of deletions and their order as well as the
    // handles.
    EXPECT_EQ(CountingExtensions::Calls<&CGLExtensions::glDeleteObjectARB>(), deleted);
    EXPECT_EQ(m_pShader->m_hShaderHandle, 0u);
    EXPECT_EQ(g_hProgram, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ShaderLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program is made once; a second shader object shares it.
TEST_F(ShaderProgramTest, ProgramIsCreatedOnlyWhenThereIsNone) {
    CFragmentShader first;
    const GLhandleARB program = g_hProgram;
    ASSERT_NE(program, 0u);
    // Installed between the two constructors, so the creation by the first is not counted and any
    // by the second would be.
    CountingExtensions counting;
    CFragmentShader second;
    EXPECT_EQ(g_hProgram, program);
    EXPECT_TRUE(CountingExtensions::Calls<&CGLExtensions::glCreateProgramObjectARB>().empty());
    first.Release();
}

TEST_F(ShaderProgramTest, ReleaseTwiceDeletesNothingMore) {
    LoadShader();
    m_pShader->Release();
    // Installing clears the earlier records, so the total of 0 covers the second Release alone,
    // over every counted entry and not just the deletions.
    CountingExtensions counting;
    EXPECT_TRUE(m_pShader->Release());
    EXPECT_EQ(CountingExtensions::TotalCalls(), 0u);
}

}  // namespace
