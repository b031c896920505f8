// The open dialog's filters: the program's own entry first, then "All pictures" with every
// format Qt's reader decodes; WebP and TIFF files open through it as any other picture does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>

#include "platform/qt/dialog_window.h"
#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/app/testable_dialog.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/qt/modal_window.h"
#include "tests/support/temp_path.h"

namespace {

// Equality compares the label and then the patterns in order, so a list with the right patterns in
// another order does not match.
struct FilterEntry {
    std::string label;
    std::vector<std::string> patterns;
    bool operator==(const FilterEntry&) const = default;
};

// "label|a;b|label|c||" as a list of entries.
std::vector<FilterEntry> ParseFilter(const std::string& filter) {
    // Only text closed by a bar becomes a part. "label|a;b|label|c||" therefore gives five: the
    // two labels, their pattern lists and an empty one from the double bar at the end.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = filter.find('|', start)) != std::string::npos; start = bar + 1) {
        parts.push_back(filter.substr(start, bar - start));
    }
    std::vector<FilterEntry> entries;
    // Steps over label and pattern pairs. With the five parts above, 0 and 2 start entries, and 4
    // ends the loop because no part follows it. An empty label ends the list too.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        FilterEntry entry{parts[i], {}};
        std::size_t from = 0;
        for (std::size_t semicolon; (semicolon = parts[i + 1].find(';', from)) != std::string::npos;
             from = semicolon + 1) {
            entry.patterns.push_back(parts[i + 1].substr(from, semicolon - from));
        }
        // The last pattern has no semicolon after it, so the loop leaves it over: for "a;b" it
        // adds "a", and this line adds "b".
        entry.patterns.push_back(parts[i + 1].substr(from));
        entries.push_back(entry);
    }
    return entries;
}

// What Qt's reader says it decodes, as patterns in its order.
std::vector<std::string> ReaderPatterns() {
    // Asked at run time, so the expected list follows the image plugins Qt finds on the machine.
    std::vector<std::string> patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns.push_back("*." + format.toStdString());
    }
    return patterns;
}

// Clicks Load BMP once in a running dialog and returns the request this made. The count is checked
// with EXPECT because ASSERT works only in functions returning void; the fallback to an empty
// request then keeps front() off an empty list.
FileDialogRequest OpenDialogRequest() {
    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] { ClickControl(dialog, IDOK); });
    EXPECT_EQ(files.Requests().size(), 1u);
    return files.Requests().empty() ? FileDialogRequest{} : files.Requests().front();
}

TEST(OpenDialogFilter, KeepsItsOwnEntryFirstThenAllPictures) {
    const FileDialogRequest request = OpenDialogRequest();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.initialName, "*.bmp;*.jpg;*.png");
    const std::vector<FilterEntry> entries = ParseFilter(request.filter);
    // Has to stop the test on failure, since both entries are indexed below.
    ASSERT_EQ(entries.size(), 2u) << request.filter;
    EXPECT_EQ(entries[0], (FilterEntry{"*.bmp;*.jpg;*.png", {"*.bmp", "*.jpg", "*.png"}}));
    EXPECT_EQ(entries[1], (FilterEntry{"All pictures", ReaderPatterns()}));
    // The comparison above would still hold if a plugin were absent, as both sides would lack its
    // format. Naming the patterns here makes that case fail.
    for (const char* pattern : {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.webp", "*.tif", "*.tiff"}) {
        EXPECT_NE(std::find(entries[1].patterns.begin(), entries[1].patterns.end(), pattern),
                  entries[1].patterns.end())
            << pattern << " is missing from " << request.filter;
    }
}

// No FileDialogScript is set up here, so the click brings up a real QFileDialog whose filters can
// be read.
TEST(OpenDialogFilter, ReachesQtsFileDialogInThatOrder) {
    MessageBoxRecorder messages;
    TestableContouraDlg dialog;
    // Lives outside the lambdas so that the filters can be checked after the file dialog and the
    // main dialog have closed.
    QStringList shown;
    RunModal(dialog, [&] {
        WithModalOpenedBy(
            dialog.Window(), [&] { ClickControl(dialog, IDOK); },
            [&](QWidget& window) {
                auto* open = qobject_cast<QFileDialog*>(&window);
                ASSERT_NE(open, nullptr) << "not a file dialog";
                shown = open->nameFilters();
                // Cancels the file dialog, which lets the click that opened it return; no picture
                // is chosen.
                open->reject();
            },
            "the open dialog");
    });
    // An ASSERT inside a lambda leaves only that lambda. If the window was not a file dialog, the
    // list is still empty and the test stops here.
    ASSERT_EQ(shown.size(), 2);
    // Qt's form puts the patterns in brackets with spaces between them, where the program's filter
    // string uses bars and semicolons.
    EXPECT_EQ(shown[0], "*.bmp;*.jpg;*.png (*.bmp *.jpg *.png)");
    QStringList allPatterns;
    for (const std::string& pattern : ReaderPatterns()) {
        allPatterns << QString::fromStdString(pattern);
    }
    EXPECT_EQ(shown[1], "All pictures (" + allPatterns.join(' ') + ")");
    EXPECT_TRUE(messages.Texts().empty());
}

// Formats that only Qt's image-format plugins decode, written with Qt's writer at test time.
class OpeningAPluginFormat : public testing::TestWithParam<const char*> {};

// Checks two links in turn: the file decodes to the pixels that were written, then the dialog's
// texture holds those decoded pixels. A failure thus shows whether the file or the loading is at
// fault.
TEST_P(OpeningAPluginFormat, ReachesTheTextureAsTheReaderDecodesIt) {
    const std::string suffix = GetParam();
    const auto path = UniqueTempPath("plugin." + suffix);
    const TestPicture original = RandomPicture(37, 23, 17);
    // Checked before saving, so that an absent plugin is reported as such and not as a missing
    // file or a wrong picture.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains(QByteArray(suffix.c_str())))
        << "no writer for " << suffix << ": Qt's image-format plugins are missing";
    SavePicture(original, path);
    ASSERT_TRUE(std::filesystem::exists(path));
    const TestPicture decoded = DecodePicture(path);
    ASSERT_EQ(decoded.width, 37);
    ASSERT_EQ(decoded.height, 23);
    // Quality 100 makes both lossless.
    EXPECT_EQ(decoded.pixels, original.pixels);

    MessageBoxRecorder messages;
    FileDialogScript files;
    TestableContouraDlg dialog;
    RunModal(dialog, [&] {
        // The answer must be queued before the click, because the click asks for the file and
        // loads it before returning.
        files.Answer(path);
        ClickControl(dialog, IDOK);
        // The size is asserted first because the texture is read back below as 37 by 23.
        ASSERT_EQ(dialog.m_nImageWidth, 37);
        ASSERT_EQ(dialog.m_nImageHeight, 23);
        EXPECT_EQ(ReadTexture(dialog.m_nSourceTexture, 37, 23), decoded.pixels);
    });
    EXPECT_TRUE(messages.Texts().empty());
    std::filesystem::remove(path);
}

// Each value serves as format name, file suffix and test name, so it must be made of letters,
// digits or underscores, as GoogleTest requires of names.
INSTANTIATE_TEST_SUITE_P(Formats, OpeningAPluginFormat, testing::Values("webp", "tif", "tiff"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
