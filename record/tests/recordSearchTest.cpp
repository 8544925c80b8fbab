// The WFDB search path: how a value splits into folders, and which header is
// found where.
#include "record/recordSearch.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Folders = std::vector<std::string>;

TEST(RecordSearch, SplitsAValueIntoFolders) {
    struct Case {
        const char* value;
        Folders folders;
    };
    const Case cases[] = {
        {"/data", {"/data"}},
        {"/a:/b", {"/a", "/b"}},
        {"/a /b\t/c", {"/a", "/b", "/c"}},
        {"/a  /b", {"/a", "/b"}},
        {"", {"."}},
        {".", {"."}},
        {":/a", {".", "/a"}},
        {"/a::/b", {"/a", ".", "/b"}},
        {"/a: /b", {"/a", "/b"}},
        {"/a:", {"/a", "."}},
        {" ", {"."}},
        {"relative/dir . /abs", {"relative/dir", ".", "/abs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(record::splitSearchPath(c.value), c.folders);
    }
}

TEST(RecordSearch, JoinsFoldersAndNames) {
    EXPECT_EQ(record::joinPath(".", "100.hea"), "100.hea");
    EXPECT_EQ(record::joinPath("", "100.hea"), "100.hea");
    EXPECT_EQ(record::joinPath("/data", "100.hea"), "/data/100.hea");
    EXPECT_EQ(record::joinPath("/data/", "100.hea"), "/data/100.hea");
}

TEST(RecordSearch, TakesTheFirstFolderThatHoldsTheHeader) {
    testsupport::TempDir dir;
    const std::string first = (dir / "first").string();
    const std::string second = (dir / "second").string();
    std::filesystem::create_directories(dir / "first");
    std::filesystem::create_directories(dir / "second" / "data");
    testsupport::writeFile(dir / "second" / "100.hea", "second");
    testsupport::writeFile(dir / "second" / "data" / "100.hea", "nested");

    const auto found = record::findHeader("100", {first, second});
    ASSERT_TRUE(found) << found.error;
    EXPECT_EQ(found->path, second + "/100.hea");
    EXPECT_EQ(found->signalFolder, second);
    EXPECT_EQ(found->text, "second");

    testsupport::writeFile(dir / "first" / "100.hea", "first");
    EXPECT_EQ(record::findHeader("100", {first, second})->text, "first");

    const auto nested = record::findHeader("data/100", {first, second});
    ASSERT_TRUE(nested) << nested.error;
    EXPECT_EQ(nested->text, "nested");
    EXPECT_EQ(nested->signalFolder, second + "/data");

    const auto absolute = record::findHeader(second + "/data/100", {first});
    ASSERT_TRUE(absolute) << absolute.error;
    EXPECT_EQ(absolute->text, "nested");
}

TEST(RecordSearch, SaysWhereItLookedWhenNothingIsThere) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string();
    const auto missing = record::findHeader("100", {".", folder});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error, "cannot find 100.hea in the WFDB path (., " + folder + ")");
    const auto absolute = record::findHeader(folder + "/200", {"."});
    ASSERT_FALSE(absolute);
    EXPECT_EQ(absolute.error, "cannot find " + folder + "/200.hea");
    EXPECT_FALSE(record::findHeader("", {folder}));
}

}  // namespace
