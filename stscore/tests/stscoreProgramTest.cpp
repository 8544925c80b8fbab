// The built stscore run through the shell, as a user runs it: a header and
// two episode files written by the test, the report compared byte for byte,
// and one-line errors with their exit statuses.
#include "common/exitStatus.h"
#include "record/annotation.h"
#include "record/stEpisodes.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using record::Annotation;
using record::StDirection;
using record::StEpisode;
using testsupport::runShell;
using testsupport::ShellResult;

const std::string stscoreProgram = testsupport::shellQuote(STSCORE_PATH);

ShellResult stscore(const std::filesystem::path& dir, const std::string& args,
                    const std::string& wfdb = "") {
    const std::string environment =
        wfdb.empty() ? "unset WFDB; " : "WFDB=" + testsupport::shellQuote(wfdb) + " ";
    return runShell(environment + stscoreProgram + " " + args, dir);
}

constexpr double hz = 250.0;

std::int64_t at(double seconds) { return static_cast<std::int64_t>(seconds * hz); }

StEpisode episode(int signal, double onset, double end, std::optional<double> extreme = {}) {
    StEpisode e;
    e.signal = signal;
    e.direction = StDirection::depression;
    e.onsetSample = at(onset);
    e.endSample = at(end);
    if (extreme) e.extremeSample = at(*extreme);
    e.extremeMicrovolts = -150;
    return e;
}

void writeAnnotations(const std::filesystem::path& path,
                      const std::vector<Annotation>& annotations) {
    const auto bytes = record::encodeAnnotations(annotations, path.filename().string());
    ASSERT_TRUE(bytes) << bytes.error;
    testsupport::writeFile(path, *bytes);
}

// A 15-minute record at 250 Hz; its header gives the length, so no signal
// file is needed.
void writeHeader(const std::filesystem::path& folder) {
    testsupport::writeFile(folder / "demo.hea",
                           "demo 2 250 225000\n"
                           "demo.dat 16 200 16 0 0 0 0 MLIII\n"
                           "demo.dat 16 200 16 0 0 0 0 V4\n");
}

// Signal 0 of the reference: one episode that the start at 5:00 cuts to 20 s
// (its extreme at 1:40 falls away), one that two test episodes share, one
// found by its extreme alone, and one with no end mark that runs to the
// record's end at 15:00. Signal 1 has one episode that no test episode meets.
void writeReference(const std::filesystem::path& path) {
    std::vector<Annotation> marks =
        record::stEpisodeAnnotations({episode(0, 60, 320, 100), episode(0, 400, 500, 450),
                                      episode(0, 600, 700, 690), episode(1, 400, 800, 600)});
    Annotation onset;
    onset.sample = at(800);
    onset.code = record::annotationCode::stChange;
    onset.aux = "(ST0-";
    marks.push_back(onset);
    writeAnnotations(path, marks);
}

// The test episodes of signal 0: 250-310 s (10 s after the start), 420-440 s
// and 445-480 s (55 s of the 100 s episode), 680-760 s with its extreme at
// 750 s outside any reference episode, 850-870 s inside the unended one,
// 100-200 s before the start, and 520-540 s where the reference has nothing.
void writeTest(const std::filesystem::path& path) {
    writeAnnotations(path, record::stEpisodeAnnotations(
                               {episode(0, 250, 310), episode(0, 420, 440), episode(0, 445, 480),
                                episode(0, 680, 760, 750), episode(0, 850, 870),
                                episode(0, 100, 200), episode(0, 520, 540)}));
}

class StscoreProgram : public ::testing::Test {
protected:
    void SetUp() override {
        writeHeader(dir.path());
        writeReference(dir / "demo.atr");
        writeTest(dir / "demo.stl");
    }
    testsupport::TempDir dir;
};

// Reference: 20 + 100 + 100 + 100 = 320 s, detected 3 of 4 (half, both,
// extreme; the unended one is covered for 20 of its 100 s). Test: 10 + 20 +
// 35 + 80 + 20 + 20 = 185 s in 6 episodes, 4 of them true. Shared: 10 + 55 +
// 20 + 20 = 105 s.
const std::string demoReport =
    "record demo, signal 0 (MLIII), scored from 0:05:00.000 (sample 75000)\n"
    "reference demo.atr: 4 episodes, 320.000 s\n"
    "test      demo.stl: 6 episodes, 185.000 s\n"
    "\n"
    "reference episodes, each against the test episodes (sensitivity):\n"
    "    #  onset        end          duration s   covered s  matched\n"
    "    1  0:05:00.000  0:05:20.000      20.000      10.000  yes: half\n"
    "    2  0:06:40.000  0:08:20.000     100.000      55.000  yes: half, extreme\n"
    "    3  0:10:00.000  0:11:40.000     100.000      20.000  yes: extreme\n"
    "    4  0:13:20.000  0:15:00.000     100.000      20.000  no\n"
    "\n"
    "test episodes, each against the reference episodes (positive predictivity):\n"
    "    #  onset        end          duration s   covered s  matched\n"
    "    1  0:05:00.000  0:05:10.000      10.000      10.000  yes: half\n"
    "    2  0:07:00.000  0:07:20.000      20.000      20.000  yes: half\n"
    "    3  0:07:25.000  0:08:00.000      35.000      35.000  yes: half\n"
    "    4  0:08:40.000  0:09:00.000      20.000       0.000  no\n"
    "    5  0:11:20.000  0:12:40.000      80.000      20.000  no\n"
    "    6  0:14:10.000  0:14:30.000      20.000      20.000  yes: half\n"
    "\n"
    "                 matched / total             %\n"
    "episode Se             3 / 4              75.0\n"
    "episode +P             4 / 6              66.7\n"
    "duration Se      105.000 / 320.000 s      32.8\n"
    "duration +P      105.000 / 185.000 s      56.8\n"
    "\n"
    "episode Se 3/4 +P 4/6, duration Se 105.000/320.000 s +P 105.000/185.000 s\n";

TEST_F(StscoreProgram, ScoresTheEpisodesOfSignalZeroFromFiveMinutes) {
    const ShellResult result = stscore(dir.path(), "-r demo -a atr stl");
    EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, demoReport, ""}));
}

// As epicmp is called, the test annotator follows the reference after -a;
// --test names it on its own, and only one of the two may be given.
TEST_F(StscoreProgram, TheTestAnnotatorAfterTheReferenceOrAsTest) {
    for (const char* args : {"-r demo -a atr --test stl", "--test stl -r demo -a atr",
                             "-a atr stl -r demo", "-r demo -s 0 -a atr stl -f 5:00"}) {
        SCOPED_TRACE(args);
        const ShellResult result = stscore(dir.path(), args);
        EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, demoReport, ""}));
    }
}

// The report's last line, without its line end.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const std::size_t previousEnd = text.rfind('\n', end);
    const std::size_t start = previousEnd == std::string::npos ? 0 : previousEnd + 1;
    return text.substr(start, end + 1 - start);
}

TEST_F(StscoreProgram, ChoosesTheSignalAndTheStartAndFindsFilesThroughTheWfdbPath) {
    testsupport::TempDir work;
    const std::string wfdb = (work / "nothing-here").string() + ":" + dir.path().string();
    // From the start, the first reference episode is whole (60-320 s, its
    // extreme at 100 s) and holds the test episodes at 100-200 s and 250-310 s:
    // 160 s of its 260 s shared. The test has 7 episodes of 335 s, 5 of them true.
    const ShellResult whole = stscore(work.path(), "-r demo -a atr stl -f 0", wfdb);
    EXPECT_EQ(whole.status, common::successStatus);
    EXPECT_EQ(lastLine(whole.out),
              "episode Se 3/4 +P 5/7, duration Se 255.000/560.000 s +P 255.000/335.000 s");
    // Signal 1 by its description: one reference episode of 400 s, no test one.
    const ShellResult v4 = stscore(dir.path(), "-r demo -a atr stl -s V4 -f s0");
    EXPECT_EQ(v4.status, common::successStatus);
    EXPECT_EQ(lastLine(v4.out),
              "episode Se 0/1 +P 0/0, duration Se 0.000/400.000 s +P 0.000/0.000 s");
    EXPECT_NE(v4.out.find("episode +P             0 / 0               n/a\n"), std::string::npos)
        << v4.out;
}

// A file whose times count 1000 ticks a second, as its opening note says,
// scores as the same episodes written in the record's samples.
TEST_F(StscoreProgram, RescalesAFileWithATimeResolutionNote) {
    std::vector<Annotation> marks;
    Annotation note;
    note.code = record::annotationCode::note;
    note.aux = "## time resolution: 1000";
    marks.push_back(note);
    for (Annotation mark : record::stEpisodeAnnotations(
             {episode(0, 250, 310), episode(0, 420, 440), episode(0, 445, 480),
              episode(0, 680, 760, 750), episode(0, 850, 870), episode(0, 100, 200),
              episode(0, 520, 540)})) {
        mark.sample = mark.sample * 1000 / static_cast<std::int64_t>(hz);
        marks.push_back(mark);
    }
    writeAnnotations(dir / "demo.stm", marks);
    const ShellResult result = stscore(dir.path(), "-r demo -a atr stm");
    EXPECT_EQ(result.status, common::successStatus);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(lastLine(result.out), lastLine(demoReport));
}

TEST_F(StscoreProgram, FailsWithOneLineAndAStatus) {
    testsupport::writeFile(dir / "demo.cut",
                           std::string("\x00\x48", 2));  // an ST mark, no end word
    testsupport::writeFile(
        dir / "many.hea", "many 12 250 225000\n" + [] {
            std::string lines;
            for (int s = 0; s < 12; ++s) lines += "many.dat 16 200 16 0 0 0 0\n";
            return lines;
        }());
    const std::string usageNote = " (stscore -h shows the options)\n";
    struct Case {
        const char* name;
        std::string args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"no test file", "-r demo -a atr qrs", common::dataErrorStatus,
         "stscore: cannot find demo.qrs in the WFDB path (.)\n"},
        {"cut-short test file", "-r demo -a atr cut", common::dataErrorStatus,
         "stscore: demo.cut: byte 2: cut short: the file ends before its end word\n"},
        {"no record", "-r other -a atr stl", common::dataErrorStatus,
         "stscore: cannot find other.hea in the WFDB path (.)\n"},
        {"no such signal", "-r demo -a atr stl -s 2", common::dataErrorStatus,
         "stscore: demo.hea: record demo has no signal \"2\"\n"},
        {"signal the marks cannot name", "-r many -a atr stl -s 10", common::dataErrorStatus,
         "stscore: signal 10: ST episode marks name signals 0 to 9 only\n"},
        {"start past the end", "-r demo -a atr stl -f 16:00", common::dataErrorStatus,
         "stscore: start 16:00 (sample 240000) is past the end of the record (225000 samples)\n"},
        {"end not after the start", "-r demo -a atr stl -f 5:00 -t 4:00", common::usageErrorStatus,
         "stscore: end 4:00 (sample 60000) is not after the start 5:00 (sample 75000)" + usageNote},
        {"unknown option", "-r demo -a atr stl -o x", common::usageErrorStatus,
         "stscore: unknown option \"-o\"" + usageNote},
        {"no test annotator", "-r demo -a atr", common::usageErrorStatus,
         "stscore: no test annotator given (-a REFERENCE TEST)" + usageNote},
        {"no reference annotator", "-r demo --test stl", common::usageErrorStatus,
         "stscore: no reference annotator given (-a REFERENCE)" + usageNote},
        {"test annotator twice", "-r demo -a atr stl --test stl", common::usageErrorStatus,
         "stscore: the test annotator given twice (after -a and as --test)" + usageNote},
        {"-a twice", "-r demo -a atr stl -a atr stl", common::usageErrorStatus,
         "stscore: -a given twice" + usageNote},
        {"--test without its value", "-r demo -a atr --test", common::usageErrorStatus,
         "stscore: --test needs a value" + usageNote},
        {"bad time", "-r demo -a atr stl -f 1:x", common::usageErrorStatus,
         "stscore: bad time \"1:x\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample "
         "N) or e (the record's end)" +
             usageNote},
        {"bad end time", "-r demo -a atr stl -t 1:x", common::usageErrorStatus,
         "stscore: bad time \"1:x\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample "
         "N) or e (the record's end)" +
             usageNote},
        {"-t as the test annotator, the old habit", "-r demo -a atr -t stl",
         common::usageErrorStatus,
         "stscore: bad time \"stl\": -t is the end time; name the test annotator after the "
         "reference (-a REFERENCE stl) or with --test stl" +
             usageNote},
        {"value missing", "-r demo -a atr stl -t", common::usageErrorStatus,
         "stscore: -t needs a value" + usageNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellResult result = stscore(dir.path(), c.args);
        EXPECT_EQ(result, (testsupport::ShellResult{c.status, "", c.err}));
    }
}

// The byte at which the file of these marks holds the word of mark number
// index: what the marks up to it take (its text left out, a SKIP before it
// kept), less its own word and the end word.
std::int64_t byteOffsetOf(const std::vector<Annotation>& marks, std::size_t index) {
    std::vector<Annotation> upToIt(marks.begin(), marks.begin() + static_cast<long>(index) + 1);
    upToIt.back().aux.clear();
    const auto bytes = record::encodeAnnotations(upToIt, "x");
    return bytes ? static_cast<std::int64_t>(bytes->size()) - 4 : -1;
}

Annotation stMark(std::int64_t sample, const std::string& text) {
    Annotation mark;
    mark.sample = sample;
    mark.code = record::annotationCode::stChange;
    mark.aux = text;
    return mark;
}

// Marks that no record of this length can hold, or that run back in time,
// make a file that belongs to another record or is damaged: it is refused
// at the mark, whichever signal the mark names, rather than scored.
TEST_F(StscoreProgram, RefusesMarksPastTheRecordsEndOrOutOfTimeOrder) {
    struct Case {
        const char* name;
        std::vector<Annotation> marks;
        std::size_t badMark;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"an episode ending past the end",
         {stMark(at(800), "(ST0-"), stMark(at(1680), "ST0-)")},
         1,
         "ST mark at sample 420000 lies past the record's end (225000 samples); is it the "
         "annotation file of another record?"},
        {"a mark at sample 2^31-2",
         {stMark(at(100), "(ST0+"), stMark(at(200), "ST0+)"), stMark(2147483646, "(ST0+")},
         2,
         "ST mark at sample 2147483646 lies past the record's end (225000 samples); is it the "
         "annotation file of another record?"},
        {"another signal's mark past the end",
         {stMark(at(100), "(ST0+"), stMark(at(200), "ST0+)"), stMark(225001, "AST1-200")},
         2,
         "ST mark at sample 225001 lies past the record's end (225000 samples); is it the "
         "annotation file of another record?"},
        {"an onset before the end before it",
         {stMark(at(400), "(ST0-"), stMark(at(500), "ST0-)"), stMark(at(300), "(ST0-"),
          stMark(at(350), "ST0-)")},
         2,
         "ST mark at sample 75000 before the mark at sample 125000: ST marks out of time order"},
        {"another signal's mark out of order",
         {stMark(at(400), "(ST0-"), stMark(at(399), "(ST1+"), stMark(at(500), "ST0-)")},
         1,
         "ST mark at sample 99750 before the mark at sample 100000: ST marks out of time order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAnnotations(dir / "demo.bad", c.marks);
        for (const char* args : {"-r demo -a atr bad", "-r demo -a bad stl -s 1"}) {
            SCOPED_TRACE(args);
            const ShellResult result = stscore(dir.path(), args);
            EXPECT_EQ(result, (testsupport::ShellResult{common::dataErrorStatus, "",
                                                        "stscore: demo.bad: byte " +
                                                            std::to_string(
                                                                byteOffsetOf(c.marks, c.badMark)) +
                                                            ": " + c.what + "\n"}));
        }
    }
}

// An episode may end at the record's end: the mark one past its last sample.
TEST_F(StscoreProgram, TakesAnEndMarkAtTheRecordsEnd) {
    writeAnnotations(dir / "demo.end", {stMark(at(800), "(ST0-"), stMark(225000, "ST0-)")});
    const ShellResult result = stscore(dir.path(), "-r demo -a end end");
    EXPECT_EQ(result.status, common::successStatus) << result.err;
    EXPECT_EQ(lastLine(result.out),
              "episode Se 1/1 +P 1/1, duration Se 100.000/100.000 s +P 100.000/100.000 s");
}

// -t ends the scored stretch as it ends the stretch of every tool: an
// episode under way there is cut, and its extreme past it is forgotten.
// From 0 to 11:00 the reference keeps A (60-320 s), B (400-500 s) and C cut
// to 600-660 s, which loses its extreme at 690 s and with it the test
// episode 680-760 s that matched it: C is missed. The test keeps 100-200,
// 250-310, 420-440, 445-480 and 520-540 s, four of them true.
TEST_F(StscoreProgram, EndsTheScoredStretchAtTheEndTime) {
    const ShellResult result = stscore(dir.path(), "-r demo -a atr stl -f 0 -t 11:00");
    EXPECT_EQ(result.status, common::successStatus);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "record demo, signal 0 (MLIII), scored from 0:00:00.000 (sample 0) to "
              "0:11:00.000 (sample 165000)");
    EXPECT_EQ(lastLine(result.out),
              "episode Se 2/3 +P 4/5, duration Se 215.000/420.000 s +P 215.000/235.000 s");
    // An end past the record's end is the record's end, as in rdsamp.
    const ShellResult pastTheEnd = stscore(dir.path(), "-r demo -a atr stl -t 99:00");
    EXPECT_EQ(pastTheEnd.status, common::successStatus);
    EXPECT_EQ(lastLine(pastTheEnd.out), lastLine(demoReport));
}

// A beat file given as either annotator has no episodes and is scored so,
// with one line on stderr; a file whose ST marks are all of another signal
// is a fair file with no episodes on this one, and gets none.
TEST_F(StscoreProgram, WarnsOfAFileWithNoStMarksAtAll) {
    std::vector<Annotation> beats(3);
    for (std::size_t i = 0; i < beats.size(); ++i) {
        beats[i].sample = at(301.0 + static_cast<double>(i));
        beats[i].code = 1;  // N
    }
    writeAnnotations(dir / "demo.qrs", beats);
    struct Case {
        const char* args;
        std::string err;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {"-r demo -a qrs stl",
         "stscore: warning: demo.qrs holds no ST episode marks at all; is it a beat file?\n",
         "episode Se 0/0 +P 0/6, duration Se 0.000/0.000 s +P 0.000/185.000 s"},
        {"-r demo -a atr qrs",
         "stscore: warning: demo.qrs holds no ST episode marks at all; is it a beat file?\n",
         "episode Se 0/4 +P 0/0, duration Se 0.000/320.000 s +P 0.000/0.000 s"},
        {"-r demo -a atr stl -s 1", "",
         "episode Se 0/1 +P 0/0, duration Se 0.000/400.000 s +P 0.000/0.000 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShellResult result = stscore(dir.path(), c.args);
        EXPECT_EQ(result.status, common::successStatus);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(lastLine(result.out), c.summary);
    }
}

// stlog --episodes writes its file into the current folder. With WFDB set to
// the records' folder alone, that file is not found, and the message says
// what to add; with WFDB=". DIR" it is.
TEST_F(StscoreProgram, FindsWhatWasWrittenInTheCurrentFolderWithDotInWfdb) {
    testsupport::TempDir work;
    writeTest(work / "demo.st0");
    const std::string records = dir.path().string();
    const ShellResult without = stscore(work.path(), "-r demo -a atr st0", records);
    EXPECT_EQ(without.status, common::dataErrorStatus);
    EXPECT_EQ(without.err, "stscore: cannot find demo.st0 in the WFDB path (" + records +
                               "); it is in the current folder, which WFDB leaves out: add . to "
                               "WFDB, WFDB=\". " +
                               records + "\"\n");
    EXPECT_EQ(without.out, "");
    const ShellResult with = stscore(work.path(), "-r demo -a atr st0", ". " + records);
    EXPECT_EQ(with.status, common::successStatus) << with.err;
    EXPECT_EQ(lastLine(with.out), lastLine(demoReport));
}

// The annotation file of a record named with a folder is that name and the
// annotator, sub/demo.st0, looked for through the WFDB path as the header
// is: from the current folder, sub/demo.st0 there. A demo.st0 beside it is
// record demo's, and the message says so.
TEST_F(StscoreProgram, LooksForTheAnnotationFileOfSubFolderRecordsUnderTheirFullName) {
    testsupport::TempDir records;
    std::filesystem::create_directories(records / "sub");
    writeHeader(records / "sub");
    writeReference(records / "sub" / "demo.atr");
    testsupport::TempDir work;
    writeTest(work / "demo.st0");
    const std::string wfdb = ". " + records.path().string();
    const ShellResult bare = stscore(work.path(), "-r sub/demo -a atr st0", wfdb);
    EXPECT_EQ(bare.status, common::dataErrorStatus);
    EXPECT_EQ(bare.err, "stscore: cannot find sub/demo.st0 in the WFDB path (., " +
                            records.path().string() +
                            "); demo.st0 in the current folder is record demo's: the annotation "
                            "file of record sub/demo is sub/demo.st0\n");
    std::filesystem::create_directories(work / "sub");
    std::filesystem::rename(work / "demo.st0", work / "sub" / "demo.st0");
    const ShellResult found = stscore(work.path(), "-r sub/demo -a atr st0", wfdb);
    EXPECT_EQ(found.status, common::successStatus) << found.err;
    EXPECT_EQ(lastLine(found.out), lastLine(demoReport));
}

// The help as written for the user, not as the code makes it: a change to
// the text must change this test too.
TEST_F(StscoreProgram, HelpGoesToStandardOutput) {
    const std::string help =
        "usage: stscore -r RECORD -a REFERENCE TEST [-s SIGNAL] [-f TIME] [-t TIME]\n"
        "Scores the ST episodes of a test annotation file against a reference one for one\n"
        "signal, by the rules of EC38/EC57: a reference episode is detected when test\n"
        "episodes cover at least half of it or its extreme (its AST mark); a test episode\n"
        "is a true one when reference episodes cover at least half of it or its extreme.\n"
        "Only what lies from the start time up to the end time counts; episodes are cut\n"
        "there.\n"
        "  -r RECORD         the record; RECORD.hea is searched in the folders of $WFDB\n"
        "  -a REFERENCE TEST the reference annotator and the one under test: episodes\n"
        "                    from RECORD.REFERENCE and RECORD.TEST, found as the header\n"
        "  --test TEST       the annotator under test, when -a names only the reference\n"
        "  -s SIGNAL         the signal, by number from 0 or by description (default 0)\n"
        "  -f TIME           the start of the scored stretch (default 5:00, five minutes)\n"
        "  -t TIME           its end, not included (default the end of the record)\n"
        "  -h, --help        this text\n"
        "TIME: [[h:]m:]s (seconds may have a fraction), sN (sample N), e (the end).\n"
        "Episodes are type s annotations with the texts (ST0+ AST0+150 ST0+) of the\n"
        "European ST-T Database (the digit is the signal, + elevation, - depression).\n"
        "A file with no such mark at all (a beat file, say) gets a warning on stderr.\n"
        "The files stlog --episodes writes are in the current folder: WFDB=\". DIR\".\n"
        "The last line of the output sums it up for scripts:\n"
        "  episode Se 9/10 +P 9/11, duration Se 512.400/600.000 s +P 512.400/700.000 s\n"
        "Exit status: 0 scored, 1 bad options, 2 a file missing, unreadable or unfit.\n";
    for (const char* flag : {"-h", "--help"}) {
        SCOPED_TRACE(flag);
        const ShellResult result = stscore(dir.path(), flag);
        EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, help, ""}));
    }
}

}  // namespace
