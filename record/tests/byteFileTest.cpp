// Whole-file writes: a file is replaced whole or not at all, and what is not a
// regular file is written directly.
#include "record/byteFile.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so a set makes the comparison independent of it.
// Comparing all names also reveals a temporary file left behind, which a check of the target alone
// would miss.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The process may write files of at most `bytes` bytes while it lives; a longer
// write fails with EFBIG (SIGXFSZ ignored), as a write to a full disk fails.
class FileSizeLimit {
public:
    // SIGXFSZ ends the process by default, so it is ignored before the limit drops. Only the soft
    // limit is lowered; the hard one keeps its value, which lets the destructor raise the soft
    // limit again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes back first, so no write can meet the low limit once the earlier signal
    // handler is in force again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the process-wide state a second time, possibly while another limit is
    // in use.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(WriteWholeFile, ReplacesAFileAndLeavesNothingElse) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "out.txt", "old\n");
    // Sets the mode explicitly, so the later check that it survives the replacement does not
    // depend on the umask.
    fs::permissions(dir / "out.txt", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(record::writeWholeFile((dir / "out.txt").string(), "new bytes\n"));
    EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "new bytes\n");
    EXPECT_EQ(fs::status(dir / "out.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});

    ASSERT_TRUE(record::writeWholeFile((dir / "fresh.txt").string(), "x"));
    EXPECT_EQ(testsupport::readFile(dir / "fresh.txt"), "x");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"fresh.txt", "out.txt"}));
}

// The new content is 1 MiB and the limit 64 KiB, so the write breaks off after part of the data
// could already have reached the disk.
TEST(WriteWholeFile, AWriteThatFailsLeavesTheOldFileAndNoPartOfTheNew) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "out.txt", "the earlier good file\n");
    const std::string big(1 << 20, 'x');
    common::Status written = common::success();
    {
        // The limit needs a name: an unnamed temporary would be gone before the write. The inner
        // block ends it before the checks, so they run under the normal limit.
        const FileSizeLimit limit(64 * 1024);
        written = record::writeWholeFile((dir / "out.txt").string(), big);
    }
    ASSERT_FALSE(written);
    EXPECT_NE(written.error.find("out.txt"), std::string::npos) << written.error;
    EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "the earlier good file\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});
}

TEST(WriteWholeFile, FailsWithoutAFolderAndCreatesNothing) {
    testsupport::TempDir dir;
    EXPECT_FALSE(record::writeWholeFile((dir / "no-such-folder" / "out.txt").string(), "x"));
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A link must be written through, not replaced. The link's target is relative and resolves from
// the link's own folder, so the working directory plays no part.
TEST(WriteWholeFile, WritesDevicesAndLinksDirectly) {
    EXPECT_TRUE(record::writeWholeFile("/dev/null", "discarded"));
    // /dev/full is no regular file either: written directly, its failure reported.
    EXPECT_FALSE(record::writeWholeFile("/dev/full", std::string(1 << 16, 'x')));

    testsupport::TempDir dir;
    testsupport::writeFile(dir / "target.txt", "old");
    fs::create_symlink("target.txt", dir / "link.txt");
    ASSERT_TRUE(record::writeWholeFile((dir / "link.txt").string(), "through the link"));
    // Renaming a new file over the link would have left a regular file here and the old bytes in
    // target.txt.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(testsupport::readFile(dir / "target.txt"), "through the link");
}

}  // namespace
