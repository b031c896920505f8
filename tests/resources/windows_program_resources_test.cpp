// contoura.exe's own resources, read from the built program as the system reads them: the
// version information of the project's version in US English, and a manifest that asks for
// the version 6 common controls and to run as the user who starts it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/utf16.h"
#include "platform/win32/windows_api.h"

namespace {

// The program is read as a file and never started. For the version tests, SetUp copies its whole
// version block into m_info, and Value hands out pointers into that buffer, which stay good while
// the fixture lives; the string tests add parameters to the same fixture. The manifest tests build
// an activation context in SetUp, query it for dependencies and run level, and release it in
// TearDown. Both fixtures take the path from here, converted once and kept for the whole run.
const std::wstring& Program() {
    static const std::wstring path = Utf16(CONTOURA_PROGRAM);
    return path;
}

// The four numbers of a version "a.b.c.d", the missing ones 0.
std::vector<unsigned> VersionParts(const std::string& version) {
    std::vector<unsigned> parts;
    std::istringstream text(version);
    for (std::string part; std::getline(text, part, '.');) {
        // std::stoul throws for a part that does not begin with a number, so a version such as
        // "1.beta" ends the test with an exception.
        parts.push_back(static_cast<unsigned>(std::stoul(part)));
    }
    // "1.2" becomes 1, 2, 0, 0, and parts after the fourth are dropped. Callers index all four
    // without checking the size.
    parts.resize(4, 0);
    return parts;
}

class ProgramVersionTest : public testing::Test {
protected:
    void SetUp() override {
        // The size is asked for first, because the next call fills a buffer the caller provides.
        // Zero means there is nothing to read, and the fatal check then skips the test body.
        const DWORD size = GetFileVersionInfoSizeW(Program().c_str(), nullptr);
        ASSERT_GT(size, 0u) << CONTOURA_PROGRAM << " has no version information";
        m_info.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(Program().c_str(), 0, size, m_info.data()));
    }

    // The value at this path of the version information; null when there is none.
    const void* Value(const wchar_t* path, UINT* bytes) {
        void* value = nullptr;
        // The pointer leads into m_info and is not a copy. The length is in bytes for binary
        // values but in characters for strings.
        return VerQueryValueW(m_info.data(), path, &value, bytes) ? value : nullptr;
    }

    std::vector<std::uint8_t> m_info;
};

TEST_F(ProgramVersionTest, FixedPartHoldsTheProjectsVersion) {
    UINT bytes = 0;
    // A single backslash is the path of the root block, which holds the fixed part.
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Value(L"\\", &bytes));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(bytes, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const std::vector<unsigned> parts = VersionParts(CONTOURA_VERSION);
    EXPECT_EQ(fixed->dwFileVersionMS, parts[0] << 16 | parts[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, parts[2] << 16 | parts[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, parts[0] << 16 | parts[1]);
    EXPECT_EQ(fixed->dwProductVersionLS, parts[2] << 16 | parts[3]);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
}

TEST_F(ProgramVersionTest, TranslationIsUsEnglishInCodePage1252) {
    UINT bytes = 0;
    const auto* translation =
        static_cast<const WORD*>(Value(L"\\VarFileInfo\\Translation", &bytes));
    ASSERT_NE(translation, nullptr);
    // One pair of language and code page, four bytes, so the program has no second translation.
    ASSERT_EQ(bytes, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x409);
    EXPECT_EQ(translation[1], 1252);
}

struct VersionString {
    const char* name;
    std::string value;
};

void PrintTo(const VersionString& string, std::ostream* out) {
    *out << string.name << " = \"" << string.value << "\"";
}

// WithParamInterface adds the parameter to a fixture that is itself not parameterised, so the
// loading in SetUp is shared.
class ProgramVersionStringTest : public ProgramVersionTest,
                                 public testing::WithParamInterface<VersionString> {};

TEST_P(ProgramVersionStringTest, HoldsItsValue) {
    // The string table is named by language and code page in hexadecimal: 0409 is US English and
    // 04E4 is 1252, the same pair as the translation entry.
    const std::wstring path = L"\\StringFileInfo\\040904E4\\" + Utf16(GetParam().name);
    UINT characters = 0;
    const auto* value = static_cast<const wchar_t*>(Value(path.c_str(), &characters));
    ASSERT_NE(value, nullptr) << GetParam().name << " is missing";
    // The count includes the terminating NUL.
    ASSERT_GT(characters, 0u);
    // "Contoura" is reported as 9 characters and compared as 8. The check above keeps the unsigned
    // subtraction from wrapping at 0.
    EXPECT_EQ(Utf8(std::wstring_view(value, characters - 1)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ProgramVersionStringTest,
    testing::Values(VersionString{"CompanyName", "The Contoura developers"},
                    VersionString{"FileDescription", "Contoura"},
                    VersionString{"FileVersion", CONTOURA_VERSION},
                    VersionString{"InternalName", "Contoura.exe"},
                    VersionString{
                        "LegalCopyright",
                        "Copyright (C) 2026 The Contoura developers, under the MIT licence"},
                    VersionString{"OriginalFilename", "Contoura.exe"},
                    VersionString{"ProductName", "Contoura"},
                    VersionString{"ProductVersion", CONTOURA_VERSION}),
    [](const testing::TestParamInfo<VersionString>& info) { return info.param.name; });

// The activation context the system makes from the program's manifest, as it does when the
// program starts.
class ProgramManifestTest : public testing::Test {
protected:
    void SetUp() override {
        ACTCTXW description{};
        description.cbSize = sizeof(description);
        // Without this flag the system would ignore lpResourceName; with it, lpSource names the
        // program file whose manifest resource is read.
        description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        description.lpSource = Program().c_str();
        description.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
        m_context = CreateActCtxW(&description);
        ASSERT_NE(m_context, INVALID_HANDLE_VALUE)
            << CONTOURA_PROGRAM << " has no manifest the system accepts, error " << GetLastError();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, and CreateActCtxW reports
        // failure with this value, not with null.
        if (m_context != INVALID_HANDLE_VALUE) {
            ReleaseActCtx(m_context);
        }
    }

    HANDLE m_context = INVALID_HANDLE_VALUE;
};

TEST_F(ProgramManifestTest, BringsInTheVersion6CommonControls) {
    bool found = false;
    // Index 1 is the program's own assembly, its dependencies follow.
    for (DWORD index = 2; index < 8 && !found; ++index) {
        SIZE_T bytes = 0;
        // With no buffer the call fails but stores the size needed, so its result is not looked
        // at. A size still 0 means there is no assembly at this index, and the search ends.
        QueryActCtxW(0, m_context, &index, AssemblyDetailedInformationInActivationContext, nullptr,
                     0, &bytes);
        if (bytes == 0) {
            break;
        }
        std::vector<std::uint8_t> buffer(bytes);
        ASSERT_TRUE(QueryActCtxW(0, m_context, &index,
                                 AssemblyDetailedInformationInActivationContext, buffer.data(),
                                 bytes, nullptr));
        const auto* assembly =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(
                buffer.data());
        // The length is in bytes: 80 bytes are 40 characters of two bytes each.
        const std::wstring identity(assembly->lpAssemblyEncodedAssemblyIdentity,
                                    assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
        // The comma ends the name, so an assembly whose longer name merely begins this way is not
        // taken for it.
        if (identity.starts_with(L"Microsoft.Windows.Common-Controls,")) {
            found = true;
            // The identity names the version the system chose: version="6.0.x.y".
            EXPECT_NE(identity.find(L"version=\"6."), std::wstring::npos) << Utf8(identity);
        }
    }
    EXPECT_TRUE(found) << "no dependency on Microsoft.Windows.Common-Controls";
}

TEST_F(ProgramManifestTest, RunsAsTheInvokerWithoutUiAccess) {
    // Starts with values the checks below reject, an unspecified run level and UI access 1, so
    // they pass only if the query has filled them in.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION information{0, ACTCTX_RUN_LEVEL_UNSPECIFIED, 1};
    ASSERT_TRUE(QueryActCtxW(0, m_context, nullptr, RunlevelInformationInActivationContext,
                             &information, sizeof(information), nullptr))
        << "error " << GetLastError();
    EXPECT_EQ(information.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(information.UiAccess, 0u);
}

}  // namespace
