// Whole-file writes and files written in pieces: a file is replaced whole or
// not at all, and what is not a regular file is written through as it comes.
#include "files/byteFile.h"
#include "files/fileReplacement.h"
#include "files/osFile.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::namesIn;

// The process may write files of at most `bytes` bytes while it lives; a longer
// write fails with EFBIG (SIGXFSZ ignored), as a write to a full disk fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(WriteWholeFile, ReplacesAFileAndLeavesNothingElse) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "out.txt", "old\n");
    fs::permissions(dir / "out.txt", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(files::writeWholeFile((dir / "out.txt").string(), "new bytes\n"));
    EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "new bytes\n");
    EXPECT_EQ(fs::status(dir / "out.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});

    ASSERT_TRUE(files::writeWholeFile((dir / "fresh.txt").string(), "x"));
    EXPECT_EQ(testsupport::readFile(dir / "fresh.txt"), "x");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"fresh.txt", "out.txt"}));
}

TEST(WriteWholeFile, AWriteThatFailsLeavesTheOldFileAndNoPartOfTheNew) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "out.txt", "the earlier good file\n");
    const std::string big(1 << 20, 'x');
    common::Status written = common::success();
    {
        const FileSizeLimit limit(64 * 1024);
        written = files::writeWholeFile((dir / "out.txt").string(), big);
    }
    ASSERT_FALSE(written);
    EXPECT_NE(written.error.find("out.txt"), std::string::npos) << written.error;
    EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "the earlier good file\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});
}

TEST(WriteWholeFile, FailsWithoutAFolderAndCreatesNothing) {
    testsupport::TempDir dir;
    EXPECT_FALSE(files::writeWholeFile((dir / "no-such-folder" / "out.txt").string(), "x"));
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(WriteWholeFile, WritesDevicesAndLinksDirectly) {
    EXPECT_TRUE(files::writeWholeFile("/dev/null", "discarded"));
    // /dev/full is no regular file either: written directly, its failure reported.
    EXPECT_FALSE(files::writeWholeFile("/dev/full", std::string(1 << 16, 'x')));

    testsupport::TempDir dir;
    testsupport::writeFile(dir / "target.txt", "old");
    fs::create_symlink("target.txt", dir / "link.txt");
    ASSERT_TRUE(files::writeWholeFile((dir / "link.txt").string(), "through the link"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(testsupport::readFile(dir / "target.txt"), "through the link");
}

// Pieces of every size around the room reserved: the file holds exactly the
// bytes written, the old one until finish, and nothing else is left beside it.
TEST(FileReplacement, ReplacesTheFileWithItsPiecesAtFinish) {
    struct Case {
        const char* name;
        std::int64_t reserved;
        std::vector<std::size_t> pieces;
    };
    const std::vector<Case> cases = {
        {"more reserved than written", 1 << 20, {5, 70000, 1, 70000}},
        {"less reserved than written", 100, {64 * 1024, 64 * 1024, 3}},
        {"nothing reserved", 0, {1, 2, 3}},
        {"no pieces", 4096, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        testsupport::writeFile(dir / "out.txt", "old\n");
        fs::permissions(dir / "out.txt", fs::perms::owner_read | fs::perms::owner_write);
        files::FileReplacement file((dir / "out.txt").string());
        file.reserve(c.reserved);
        std::string expected;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const std::string piece(c.pieces[i], static_cast<char>('a' + i));
            file.write(piece);
            expected += piece;
        }
        EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "old\n");
        ASSERT_TRUE(file.finish());
        EXPECT_EQ(testsupport::readFile(dir / "out.txt"), expected);
        EXPECT_EQ(fs::status(dir / "out.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});
    }
}

TEST(FileReplacement, WithoutFinishOrAfterAFailedPieceTheOldFileStays) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "out.txt", "the earlier good file\n");
    const std::string piece(64 * 1024, 'x');
    {
        files::FileReplacement abandoned((dir / "out.txt").string());
        abandoned.reserve(1 << 20);
        abandoned.write(piece);
    }
    EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "the earlier good file\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});

    common::Status finished = common::success();
    {
        const FileSizeLimit limit(200 * 1024);
        files::FileReplacement file((dir / "out.txt").string());
        file.reserve(1 << 20);
        for (int i = 0; i < 8; ++i) file.write(piece);
        finished = file.finish();
    }
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error, "cannot write " + (dir / "out.txt").string());
    EXPECT_EQ(testsupport::readFile(dir / "out.txt"), "the earlier good file\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});

    // A file never written is never created.
    { files::FileReplacement unused((dir / "fresh.txt").string()); }
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.txt"});
}

// A device or a pipe cannot be replaced: its bytes go as they come, so that
// an output of any length needs no memory for it. A pipe's reader has the
// first piece before the second is written, and before finish.
TEST(FileReplacement, WritesADeviceOrAPipeAsThePiecesCome) {
    files::FileReplacement null("/dev/null");
    null.reserve(1 << 20);
    null.write("discarded");
    EXPECT_TRUE(null.finish());
    files::FileReplacement full("/dev/full");
    full.write(std::string(1 << 16, 'x'));
    EXPECT_FALSE(full.status());  // at the write, not only at finish
    EXPECT_EQ(full.finish().error, "cannot write /dev/full");

    testsupport::TempDir dir;
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opened without waiting, so that the writer's open finds a reader.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto readWaiting = [reader] {
        std::string got(100, '\0');
        const ssize_t count = read(reader, &got[0], got.size());
        got.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return got;
    };
    {
        files::FileReplacement piped(pipe.string());
        piped.write("first piece\n");
        EXPECT_EQ(readWaiting(), "first piece\n");
        piped.write("second\n");
        EXPECT_EQ(readWaiting(), "second\n");
        EXPECT_TRUE(piped.finish());
    }
    close(reader);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"pipe"});
}

// The fresh file beside the one replaced is made only under a name nothing
// holds: a file there is not emptied, a link there (even a dangling one) is
// not followed, and a name taken is told apart from a folder that is missing.
TEST(CreateNewForWriting, RefusesEveryNameThatIsTaken) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "there.txt", "kept\n");
    fs::create_symlink(dir / "target.txt", dir / "dangling");
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"there.txt", true}, {"dangling", true}, {"missing/new.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool taken = !c.taken;
        EXPECT_EQ(files::osFile::createNewForWriting((dir / c.name).string(), taken),
                  files::osFile::invalidHandle);
        EXPECT_EQ(taken, c.taken);
    }
    EXPECT_EQ(testsupport::readFile(dir / "there.txt"), "kept\n");
    EXPECT_FALSE(fs::exists(dir / "target.txt"));

    bool taken = true;
    const files::osFile::Handle fresh =
        files::osFile::createNewForWriting((dir / "new.txt").string(), taken);
    ASSERT_NE(fresh, files::osFile::invalidHandle);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(files::osFile::close(fresh));
    EXPECT_EQ(testsupport::readFile(dir / "new.txt"), "");
}

}  // namespace
