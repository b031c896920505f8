// The menu entry offers exactly the picture formats the program opens: those Qt's image reader
// decodes with the plugins installed, so that neither can change without the other.
#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QImageReader>

#include "tests/support/desktop_entry_value.h"

namespace {

// The entries of a desktop entry's list value, which ends each one with ';'.
std::set<std::string> ListEntries(const std::string& value) {
    std::set<std::string> entries;
    std::istringstream stream(value);
    std::string entry;
    while (std::getline(stream, entry, ';')) {
        if (!entry.empty()) {
            entries.insert(entry);
        }
    }
    return entries;
}

std::string Joined(const std::set<std::string>& entries) {
    std::string joined;
    for (const std::string& entry : entries) {
        joined += " " + entry;
    }
    return joined.empty() ? " (none)" : joined;
}

TEST(DesktopEntry, OffersExactlyTheFormatsTheImageReaderDecodes) {
    const std::string value = DesktopEntryValue(CONTOURA_DESKTOP_ENTRY, "MimeType");
    ASSERT_FALSE(value.empty()) << CONTOURA_DESKTOP_ENTRY << " has no MimeType line";
    EXPECT_EQ(value.back(), ';') << "a desktop entry's list ends with ';'";
    const std::set<std::string> offered = ListEntries(value);

    std::set<std::string> decoded;
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
        decoded.insert(type.toStdString());
    }
    // Without the image format plugins the reader falls back to Qt's own few formats, and
    // the comparison would blame the menu entry for a machine that lacks a package.
    ASSERT_TRUE(decoded.count("image/webp") == 1 && decoded.count("image/tiff") == 1)
        << "Qt's reader decodes neither WebP nor TIFF: install qt6-image-formats-plugins";

    std::set<std::string> notDecoded;
    std::set_difference(offered.begin(), offered.end(), decoded.begin(), decoded.end(),
                        std::inserter(notDecoded, notDecoded.end()));
    std::set<std::string> notOffered;
    std::set_difference(decoded.begin(), decoded.end(), offered.begin(), offered.end(),
                        std::inserter(notOffered, notOffered.end()));
    EXPECT_TRUE(notDecoded.empty())
        << "offered, but Qt's reader cannot decode:" << Joined(notDecoded);
    EXPECT_TRUE(notOffered.empty())
        << "decoded by Qt's reader, but not offered:" << Joined(notOffered);
}

}  // namespace
