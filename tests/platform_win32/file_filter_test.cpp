// The program's file-dialog arguments as the system's common dialogs take them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/win32/file_filter.h"

namespace {

using namespace std::string_literals;

struct FilterCase {
    const char* name;
    std::string filter;
    // Written as s literals, whose length counts the NULs inside; a plain literal would end the
    // string at the first one, leaving only "Bitmaps".
    std::wstring expected;  // with its NULs
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase; without it a failure would show the struct's raw bytes.
void PrintTo(const FilterCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SystemFileFilterOf : public testing::TestWithParam<FilterCase> {};

// String equality includes the length, so a missing or surplus NUL at the end fails as well.
TEST_P(SystemFileFilterOf, IsLabelAndPatternsEachEndedByNulAndTheListByASecond) {
    EXPECT_EQ(SystemFileFilter(GetParam().filter), GetParam().expected);
}

// The closing bars are optional, a label without patterns is dropped ("Lonely"), and whatever
// follows the first "||" is ignored. A filter with no complete pair gives a wholly empty string,
// not a lone pair of NULs.
INSTANTIATE_TEST_SUITE_P(
    Filters, SystemFileFilterOf,
    testing::Values(
        FilterCase{"OneType", "Bitmaps|*.bmp||", L"Bitmaps\0*.bmp\0\0"s},
        FilterCase{"TheOpenDialogs",
                   "*.bmp;*.jpg;*.png|*.bmp;*.jpg;*.png|All pictures|*.bmp;*.webp||",
                   L"*.bmp;*.jpg;*.png\0*.bmp;*.jpg;*.png\0All pictures\0*.bmp;*.webp\0\0"s},
        FilterCase{"WithoutTheClosingBars", "Bitmaps|*.bmp", L"Bitmaps\0*.bmp\0\0"s},
        FilterCase{"LabelWithoutPatterns", "Bitmaps|*.bmp|Lonely", L"Bitmaps\0*.bmp\0\0"s},
        FilterCase{"NothingAfterTheClosingBars", "Bitmaps|*.bmp||Other|*.png||",
                   L"Bitmaps\0*.bmp\0\0"s},
        FilterCase{"NonAsciiLabel", "Bilder \xC3\xBC \xF0\x9F\x98\x80|*.bmp||",
                   L"Bilder \u00FC \U0001F600\0*.bmp\0\0"s},
        FilterCase{"Empty", "", L""s}, FilterCase{"OnlyTheClosingBars", "||", L""s}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

struct ExtensionCase {
    const char* name;
    std::string defaultExtension;
    std::wstring expected;
};

void PrintTo(const ExtensionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SystemDefaultExtensionOf : public testing::TestWithParam<ExtensionCase> {};

TEST_P(SystemDefaultExtensionOf, IsTheExtensionWithoutPatternOrDot) {
    EXPECT_EQ(SystemDefaultExtension(GetParam().defaultExtension), GetParam().expected);
}

// "*.bmp", ".bmp" and "bmp" all come out as "bmp"; "*.*" names no particular extension and gives
// an empty string.
INSTANTIATE_TEST_SUITE_P(
    Extensions, SystemDefaultExtensionOf,
    testing::Values(ExtensionCase{"Pattern", "*.bmp", L"bmp"},
                    ExtensionCase{"Dotted", ".bmp", L"bmp"}, ExtensionCase{"Bare", "bmp", L"bmp"},
                    ExtensionCase{"Empty", "", L""}, ExtensionCase{"OnlyAPattern", "*.*", L""}),
    [](const testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

struct CompletionCase {
    const char* name;
    std::wstring path;
    std::string defaultExtension;
    std::wstring expected;
};

void PrintTo(const CompletionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class CompletedPath : public testing::TestWithParam<CompletionCase> {};

// Compared as text, because path equality goes by elements and would accept a doubled separator.
TEST_P(CompletedPath, GetsTheDefaultExtensionOnlyWhenItHasNone) {
    EXPECT_EQ(WithDefaultExtension(GetParam().path, GetParam().defaultExtension).wstring(),
              GetParam().expected);
}

// Only a dot in the last element counts: "my.pictures\view" still gets ".bmp", while "view.png"
// keeps its own extension although the default differs. An empty default leaves the path as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Paths, CompletedPath,
    testing::Values(
        CompletionCase{"WithoutExtension", L"C:\\Pictures\\view", "*.bmp",
                       L"C:\\Pictures\\view.bmp"},
        CompletionCase{"WithItsOwn", L"C:\\Pictures\\view.png", "*.bmp", L"C:\\Pictures\\view.png"},
        CompletionCase{"DotInTheFolder", L"C:\\my.pictures\\view", "*.bmp",
                       L"C:\\my.pictures\\view.bmp"},
        CompletionCase{"SpacesAndNonAscii", L"C:\\Neue Bilder \u00FC\\Ansicht \U0001F600", "bmp",
                       L"C:\\Neue Bilder \u00FC\\Ansicht \U0001F600.bmp"},
        CompletionCase{"NoDefaultExtension", L"C:\\Pictures\\view", "", L"C:\\Pictures\\view"}),
    [](const testing::TestParamInfo<CompletionCase>& info) {
        // The row's name becomes part of the test's name, so it must be unique in the suite and
        // free of spaces and punctuation.
        return std::string(info.param.name);
    });

}  // namespace
