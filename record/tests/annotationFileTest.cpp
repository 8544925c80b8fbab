// Finding RECORD.ANNOTATOR through the search folders and reading it.
#include "record/annotationFile.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One N beat at sample 5 (word 1 << 10 | 5), then the end word.
const std::string oneBeat("\x05\x04\x00\x00", 4);

// The first folder is empty and the other two hold different files of the same name, so the sample
// read tells which one was used.
TEST(AnnotationFile, TheFirstSearchFolderThatHoldsItWins) {
    testsupport::TempDir first;
    testsupport::TempDir second;
    testsupport::TempDir third;
    testsupport::writeFile(second / "100.atr", oneBeat);
    // The same beat at sample 7 instead of 5; reading this file would fail the check on the sample
    // below.
    testsupport::writeFile(third / "100.atr", std::string("\x07\x04\x00\x00", 4));
    const auto file = record::readAnnotationFile("100", "atr",
                                                 {first.path().string(), second.path().string(),
                                                  third.path().string()});
    ASSERT_TRUE(file) << file.error;
    EXPECT_EQ(file->path, (second / "100.atr").string());
    ASSERT_EQ(file->annotations.size(), 1u);
    EXPECT_EQ(file->annotations[0].sample, 5);

    // A record name with a folder part is looked up below each folder; an
    // absolute one as it is.
    std::filesystem::create_directory(first / "data");
    testsupport::writeFile(first / "data" / "101.qrs", oneBeat);
    // The folder listed first has no data/101.qrs, so the search must go on to the second.
    EXPECT_TRUE(record::readAnnotationFile("data/101", "qrs",
                                           {third.path().string(), first.path().string()}));
    EXPECT_TRUE(record::readAnnotationFile((first / "data" / "101").string(), "qrs",
                                           {third.path().string()}));
}

TEST(AnnotationFile, MissingOrMalformed) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string();
    // The message lists the folders in search order. "." is the working directory, so the test
    // needs one without a 100.atr.
    const auto missing = record::readAnnotationFile("100", "atr", {folder, "."});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error, "cannot find 100.atr in the WFDB path (" + folder + ", .)");

    // An absolute name does not go through the search folders, so the message gives the one path
    // tried and no list.
    const auto absent = record::readAnnotationFile((dir / "100").string(), "atr", {"."});
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error, "cannot find " + (dir / "100.atr").string());

    // Three bytes are one whole word and half of the next, which begins at byte 2. The error names
    // the path where the file was found.
    testsupport::writeFile(dir / "100.atr", oneBeat.substr(0, 3));
    const auto cut = record::readAnnotationFile("100", "atr", {folder});
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error, (dir / "100.atr").string() +
                             ": byte 2: cut short: half a word at the end of the file");
}

}  // namespace
