// A record written over an older one: the demo profile's bytes as they
// were before the record was made in pieces, and a failure at any step of
// the replacement leaving either the older record whole or the new one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "ecgsynth/ambulatory/ambulatoryRecord.h"
#include "ecgsynth/demo/demoFiles.h"
#include "ecgsynth/tests/wholeDemoRecord.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> folderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] =
            entry.is_directory() ? "<folder>" : testsupport::readFile(entry.path());
    }
    return files;
}

// The names whose contents differ between two folders' files, for a short
// message instead of every byte.
std::string differingNames(const std::map<std::string, std::string>& a,
                           const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a) {
        if (!b.count(name) || b.at(name) != bytes) {
            names += name + " ";
        }
    }
    for (const auto& [name, bytes] : b) {
        if (!a.count(name)) {
            names += name + " ";
        }
    }
    return names;
}

std::uint64_t fingerprint(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

// FNV-1a of the files that ecgsynth wrote, whole in memory, before it wrote
// in pieces: "--minutes 3", and "--minutes 2 --seed 9 --hr 140 --noise 0.05
// --wander 0.5 --record x".
TEST(DemoProfileBytes, StayAsTheyWereWhateverTheBlockSize) {
    SynthOptions plain;
    plain.lengthSamples = 3 * 60 * 360;
    SynthOptions rough;
    rough.lengthSamples = 2 * 60 * 360;
    rough.seed = 9;
    rough.heartRateBpm = 140;
    rough.noiseMv = 0.05;
    rough.wanderMv = 0.5;
    rough.recordName = "x";
    const struct {
        const char* name;
        SynthOptions options;
        std::map<std::string, std::uint64_t> fingerprints;
    } cases[] = {
        {"plain",
         plain,
         {{"100.dat", 0x59e26375956a9b68u},
          {"100.qrs", 0x42ad021d3d576162u},
          {"100.atr", 0x827fbe619ebc6e7au}}},
        {"rough", rough, {{"x.dat", 0x5b7c23cdf8c4e21au}, {"x.qrs", 0x1b3ff13ef8a8f701u}}},
    };
    for (const auto& c : cases) {
        for (const std::int64_t block :
             {defaultBlockSamples, std::int64_t{1000}, std::int64_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            testsupport::TempDir folder;
            ASSERT_TRUE(writeDemoRecord(folder.path().string(), c.options, block));
            const auto files = folderFiles(folder.path());
            for (const auto& [name, expected] : c.fingerprints) {
                EXPECT_EQ(fingerprint(files.at(name)), expected) << name;
            }
            // And the same files as the record made whole in memory.
            testsupport::TempDir whole;
            const SynthRecord record = synthesize(c.options);
            ASSERT_TRUE(
                writeWholeDemoRecord(whole.path().string(), demoHeader(c.options, record), record));
            EXPECT_EQ(differingNames(files, folderFiles(whole.path())), "");
        }
    }
}

SynthOptions ambulatoryOptions(std::uint64_t seed) {
    SynthOptions options;
    options.profile = Profile::ambulatory;
    options.lengthSamples = 30 * 250;
    options.seed = seed;
    return options;
}

// Every rename of the replacement fails in turn: each run that fails leaves
// the older record as it was, and nothing else; the first run that gets
// through every step leaves the new one.
TEST(RecordReplacement, AFailureAtAnyStepLeavesTheOlderRecordWholeOrTheNewOne) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> writeOlder;
    } olderRecords[] = {
        {"older ambulatory record",
         [](const std::string& folder) {
             ASSERT_TRUE(ambulatory::writeRecord(folder, ambulatoryOptions(1)));
         }},
        {"older demo record",
         [](const std::string& folder) {
             SynthOptions options;
             options.lengthSamples = 20 * 360;
             ASSERT_TRUE(writeDemoRecord(folder, options));
         }},
    };
    for (const auto& older : olderRecords) {
        SCOPED_TRACE(older.name);
        testsupport::TempDir folder;
        testsupport::writeFile(folder / "notes.txt", "kept");
        older.writeOlder(folder.path().string());
        const auto before = folderFiles(folder.path());
        testsupport::TempDir fresh;
        ASSERT_TRUE(ambulatory::writeRecord(fresh.path().string(), ambulatoryOptions(7)));
        auto expectedAfter = folderFiles(fresh.path());
        expectedAfter["notes.txt"] = "kept";

        bool succeeded = false;
        for (int failing = 0; failing < 40 && !succeeded; ++failing) {
            SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
            int calls = 0;
            const RenameStep faulty = [&](const fs::path& from, const fs::path& to) {
                if (calls++ == failing) {
                    return std::make_error_code(std::errc::no_space_on_device);
                }
                return renameFile(from, to);
            };
            const auto written =
                ambulatory::writeRecord(folder.path().string(), ambulatoryOptions(7),
                                        ambulatory::defaultBlockSamples, ambulatory::Parts{},
                                        faulty);
            if (written) {
                succeeded = true;
                EXPECT_EQ(differingNames(folderFiles(folder.path()), expectedAfter), "");
            } else {
                EXPECT_NE(written.error.find("No space left on device"), std::string::npos)
                    << written.error;
                ASSERT_EQ(differingNames(folderFiles(folder.path()), before), "");
            }
        }
        EXPECT_TRUE(succeeded);
    }
}

// A run killed at any step of the replacement: no rename after that step
// happens, not even an undo. The next run first puts the older record back.
TEST(RecordReplacement, ARunKilledAtAnyStepIsUndoneByTheNextRun) {
    testsupport::TempDir folder;
    testsupport::writeFile(folder / "notes.txt", "kept");
    SynthOptions older;
    older.lengthSamples = 20 * 360;
    ASSERT_TRUE(writeDemoRecord(folder.path().string(), older));
    const auto before = folderFiles(folder.path());
    bool completed = false;
    int leftAside = 0;  // runs killed with the older record moved aside
    for (int killedAt = 0; killedAt < 40 && !completed; ++killedAt) {
        SCOPED_TRACE("killed at rename " + std::to_string(killedAt));
        int calls = 0;
        const RenameStep dying = [&](const fs::path& from, const fs::path& to) {
            if (calls++ >= killedAt) {
                return std::make_error_code(std::errc::interrupted);
            }
            return renameFile(from, to);
        };
        const auto written =
            ambulatory::writeRecord(folder.path().string(), ambulatoryOptions(7),
                                    ambulatory::defaultBlockSamples, ambulatory::Parts{}, dying);
        if (written) {
            completed = true;
            continue;
        }
        if (fs::exists(folder / ".100.previous")) {
            ++leftAside;
        }
        ASSERT_TRUE(recoverCutShortReplacement(folder.path(), "100"));
        ASSERT_EQ(differingNames(folderFiles(folder.path()), before), "");
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(leftAside, 8) << "five files moved aside, five moved in";
}

// A folder standing where a file of the record goes is not part of any
// record: it stays, and so does the older record.
TEST(RecordReplacement, AFolderInTheWayKeepsTheOlderRecord) {
    testsupport::TempDir folder;
    ASSERT_TRUE(ambulatory::writeRecord(folder.path().string(), ambulatoryOptions(1)));
    fs::remove(folder / "100.ste");
    fs::create_directory(folder / "100.ste");
    testsupport::writeFile(folder / "100.ste" / "inside", "x");
    const auto before = folderFiles(folder.path());
    const auto written = ambulatory::writeRecord(folder.path().string(), ambulatoryOptions(2));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error.rfind("cannot put " + (folder / "100.ste").string() + " in place: ", 0),
              0u)
        << written.error;
    EXPECT_EQ(differingNames(folderFiles(folder.path()), before), "");
    EXPECT_EQ(testsupport::readFile(folder / "100.ste" / "inside"), "x");
}

}  // namespace
}  // namespace ecgsynth
