// The built beatfile run through the shell on a record and annotation file
// that the test writes: every beat with its six slots, stretches, the WFDB
// path, and one-line errors with their exit statuses.
#include "beatfile/beatFileMaker.h"
#include "common/exitStatus.h"
#include "record/annotation.h"
#include "files/byteFile.h"
#include "record/recordWriter.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using record::Annotation;
using testsupport::namesIn;
using testsupport::runShell;
using testsupport::ShellResult;
namespace code = record::annotationCode;

const std::string beatfileProgram = testsupport::shellQuote(BEATFILE_PATH);

// Runs beatfile with WFDB unset (so the current folder is searched) unless
// wfdb says otherwise.
ShellResult beatfile(const std::filesystem::path& dir, const std::string& args,
                     const std::string& wfdb = "") {
    const std::string environment =
        wfdb.empty() ? "unset WFDB; " : "WFDB=" + testsupport::shellQuote(wfdb) + " ";
    return runShell(environment + beatfileProgram + " " + args, dir);
}

constexpr int adcZero = 1024;
constexpr double gain = 200.0;  // ADC units per mV
constexpr int invalid212 = -2048;
constexpr int recordLength = 3000;

int adc(double millivolts) { return adcZero + static_cast<int>(std::lround(millivolts * gain)); }

struct PlantedBeat {
    std::int64_t sample;
    int code;
    double prMillivolts;
};

// Beats at 360 Hz; the one at sample 12 is too early for any of its isoline
// window, the one at 30 keeps samples 0..6 of it.
const std::vector<PlantedBeat> plantedBeats = {
    {12, code::normal, 0.4},
    {30, code::normal, 0.15},
    {400, code::normal, 0.1},
    {700, code::ventricularPremature, -0.2},
    {1000, code::atrialPremature, 0.35},
    {1300, code::normal, 0.05},
    {2900, code::normal, 0.0},
};
constexpr double rAboveMillivolts = 1.2;

// A two-signal record NAME in format 212 at 360 Hz unless told, 200 units per mV.
void writeTwoSignalRecord(const std::filesystem::path& folder, const std::string& name,
                          const std::vector<std::vector<int>>& samples,
                          double samplesPerSecond = 360.0) {
    record::RecordHeader header;
    header.recordName = name;
    header.samplingFrequency = samplesPerSecond;
    for (const char* description : {"MLII", "V5"}) {
        record::SignalSpec signal;
        signal.fileName = name + ".dat";
        signal.format = 212;
        signal.adcGain = gain;
        signal.adcZero = adcZero;
        signal.baseline = adcZero;
        signal.adcResolution = 11;
        signal.description = description;
        header.signals.push_back(signal);
    }
    record::setSampleSummaries(header, samples);
    const auto written = record::writeRecord(folder.string(), header, samples);
    ASSERT_TRUE(written) << written.error;
}

// Signal 0: -0.5 mV, and before each beat 2 mV from 40 to 35 and from 23 to
// 1 samples before it, around its PR level from 34 to 24 samples before it
// (its isoline window at 360 Hz); the beat 1.2 mV above the PR level. Before
// the beat at 1300 two window samples are 3 mV and one is invalid, which the
// median has to see past. Signal 1 is 1.5 mV throughout, so a mix-up of the
// signals shows.
void writeDemoRecord(const std::filesystem::path& folder) {
    std::vector<std::vector<int>> samples(2, std::vector<int>(recordLength, adc(-0.5)));
    samples[1].assign(recordLength, adc(1.5));
    std::vector<int>& signal0 = samples[0];
    const auto set = [&](std::int64_t sample, int value) {
        if (sample >= 0) signal0[static_cast<std::size_t>(sample)] = value;
    };
    for (const PlantedBeat& beat : plantedBeats) {
        for (std::int64_t back = 40; back >= 1; --back)
            set(beat.sample - back, back >= 24 && back <= 34 ? adc(beat.prMillivolts) : adc(2.0));
        set(beat.sample, adc(beat.prMillivolts + rAboveMillivolts));
    }
    set(1300 - 34, adc(3.0));
    set(1300 - 30, adc(3.0));
    set(1300 - 28, invalid212);
    writeTwoSignalRecord(folder, "demo", samples);
}

// Signal 0 at -0.5 mV up to sample 1500 and invalid from there on: beats
// after about sample 1534 have no valid isoline sample.
void writeGappedRecord(const std::filesystem::path& folder) {
    std::vector<std::vector<int>> samples(2, std::vector<int>(recordLength, adc(-0.5)));
    std::fill(samples[0].begin() + 1500, samples[0].end(), invalid212);
    writeTwoSignalRecord(folder, "gap", samples);
}

Annotation annotation(std::int64_t sample, int annotationCode, std::string aux = "") {
    Annotation a;
    a.sample = sample;
    a.code = annotationCode;
    a.aux = std::move(aux);
    return a;
}

void writeAnnotations(const std::filesystem::path& path,
                      const std::vector<Annotation>& annotations) {
    const auto bytes = record::encodeAnnotations(annotations, path.filename().string());
    ASSERT_TRUE(bytes) << bytes.error;
    testsupport::writeFile(path, *bytes);
}

// The beats among a note, a rhythm change and a noise mark.
void writeDemoAnnotations(const std::filesystem::path& path) {
    std::vector<Annotation> annotations = {annotation(0, code::note,
                                                      std::string("made by the test\0", 17)),
                                           annotation(10, code::rhythmChange,
                                                      std::string("(N\0", 3))};
    for (const PlantedBeat& beat : plantedBeats) {
        annotations.push_back(annotation(beat.sample, beat.code));
        if (beat.sample == 1000) annotations.push_back(annotation(1200, code::noise));
    }
    writeAnnotations(path, annotations);
}

// Worked out from the planted signal: each isoline is its beat's PR level,
// each R amplitude 1.2 mV; the beat at 12 is left out but keeps number 1
// and is the one the beat at 30 measures its interval from.
const std::string demoBeatFile =
    "2 0.150000 30 18 1 1.200000\n"
    "3 0.100000 400 370 1 1.200000\n"
    "4 -0.200000 700 300 5 1.200000\n"
    "5 0.350000 1000 300 8 1.200000\n"
    "6 0.050000 1300 300 1 1.200000\n"
    "7 0.000000 2900 1600 1 1.200000\n";

class BeatfileProgram : public ::testing::Test {
protected:
    void SetUp() override {
        writeDemoRecord(dir.path());
        writeDemoAnnotations(dir / "demo.atr");
    }
    testsupport::TempDir dir;
};

TEST_F(BeatfileProgram, WritesEveryBeatWithItsSixSlots) {
    const ShellResult result = beatfile(dir.path(), "-r demo -a atr");
    EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, demoBeatFile, ""}));
}

// A high-resolution annotator's file: the same beats at 720 ticks per
// second, each written half a sample early (2 * sample - 1), after the file's
// notes. Rescaled to 360 Hz and rounded halves up, they land on the planted
// samples; read at 360 Hz, the last would lie past the record's end.
TEST_F(BeatfileProgram, RescalesTheTimesOfAFileWithATimeResolutionNote) {
    std::vector<Annotation> annotations = {annotation(0, code::note,
                                                      std::string("## time resolution: 720\0", 25)),
                                           annotation(0, code::note, "## made by the test"),
                                           annotation(0, code::note,
                                                      "a note of the record, not of the file")};
    for (const PlantedBeat& beat : plantedBeats) {
        annotations.push_back(annotation(2 * beat.sample - 1, beat.code));
        if (beat.sample == 1000) annotations.push_back(annotation(2400, code::noise));
    }
    writeAnnotations(dir / "demo.hires", annotations);
    const ShellResult result = beatfile(dir.path(), "-r demo -a hires");
    EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, demoBeatFile, ""}));

    writeAnnotations(dir / "demo.bad", {annotation(0, code::note, "## time resolution: fast"),
                                        annotation(30, code::normal)});
    const ShellResult bad = beatfile(dir.path(), "-r demo -a bad");
    EXPECT_NE(bad.status, common::successStatus);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "beatfile: demo.bad: bad time resolution \"fast\"\n");
}

TEST_F(BeatfileProgram, FindsTheRecordThroughTheWfdbPathAndWritesTheFile) {
    testsupport::TempDir work;
    const std::string wfdb = (work / "nothing-here").string() + ":" + dir.path().string();
    const ShellResult result = beatfile(work.path(), "-r demo -a atr -o 100.qrs", wfdb);
    EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, "", ""}));
    EXPECT_EQ(testsupport::readFile(work / "100.qrs"), demoBeatFile);
}

TEST_F(BeatfileProgram, AStretchKeepsTheBeatsNumbersAndIntervals) {
    // 0:1 is sample 360; the end, sample 1300, is not included.
    const ShellResult result = beatfile(dir.path(), "-r demo -a atr -f 0:1 -t s1300");
    EXPECT_EQ(result.status, common::successStatus);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "3 0.100000 400 370 1 1.200000\n"
              "4 -0.200000 700 300 5 1.200000\n"
              "5 0.350000 1000 300 8 1.200000\n");
    // An end past the record stops at its end.
    EXPECT_EQ(beatfile(dir.path(), "-r demo -a atr -f s2000 -t 10:00").out,
              "7 0.000000 2900 1600 1 1.200000\n");
}

TEST_F(BeatfileProgram, AnEmptyStretchIsAUsageError) {
    // Seen from the times alone, or only once the record turns 0:8 into
    // sample 2880.
    for (const std::string times : {"-f s2000 -t s1000", "-f 10:00 -t 5:00", "-f 0:8 -t s1000"}) {
        SCOPED_TRACE(times);
        const ShellResult empty = beatfile(dir.path(), "-r demo -a atr " + times + " -o out.qrs");
        EXPECT_EQ(empty.status, common::usageErrorStatus);
        EXPECT_EQ(empty.out, "");
        EXPECT_EQ(empty.err,
                  "beatfile: the stretch " + times +
                      " is empty: -t must come after -f (beatfile -h shows the options)\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.qrs"));
    }
}

TEST_F(BeatfileProgram, WarnsWhenMoreThanATenthOfTheBeatsAreLeftOut) {
    writeGappedRecord(dir.path());
    std::vector<Annotation> measurable;
    for (std::int64_t sample = 100; sample <= 1400; sample += 100)
        measurable.push_back(annotation(sample, code::normal));
    std::vector<Annotation> oneInTheGap = measurable;  // 1 of 15 left out
    oneInTheGap.push_back(annotation(2000, code::normal));
    std::vector<Annotation> twoInTheGap = oneInTheGap;  // 2 of 16
    twoInTheGap.push_back(annotation(2500, code::normal));
    writeAnnotations(dir / "gap.one", oneInTheGap);
    writeAnnotations(dir / "gap.two", twoInTheGap);

    const ShellResult few = beatfile(dir.path(), "-r gap -a one");
    EXPECT_EQ(few.status, common::successStatus);
    EXPECT_EQ(few.err, "");

    const ShellResult many = beatfile(dir.path(), "-r gap -a two -o gap.qrs");
    EXPECT_EQ(many.status, common::successStatus);
    EXPECT_EQ(many.err,
              "beatfile: 2 of 16 beats are left out: signal 0 has no valid sample before "
              "them; is gap.two the annotation file of another record, or is the signal missing "
              "there?\n");
    EXPECT_EQ(testsupport::readFile(dir / "gap.qrs").substr(0, 24), "1 -0.500000 100 0 1 0.00");
    // A stretch that keeps to the valid part warns of nothing.
    EXPECT_EQ(beatfile(dir.path(), "-r gap -a two -t s1500").err, "");
}

TEST_F(BeatfileProgram, FailsWithOneLineAndAStatus) {
    testsupport::writeFile(dir / "demo.cut",
                           std::string("\x05\x04", 2));  // one N beat, no end word
    writeAnnotations(dir / "demo.far",
                     {annotation(100, code::normal), annotation(3000, code::normal)});
    const std::string usageNote = " (beatfile -h shows the options)\n";
    struct Case {
        const char* name;
        std::string args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"no annotation file", "-r demo -a qrs", common::dataErrorStatus,
         "beatfile: cannot find demo.qrs in the WFDB path (.)\n"},
        {"truncated annotation file", "-r demo -a cut", common::dataErrorStatus,
         "beatfile: demo.cut: byte 2: cut short: the file ends before its end word\n"},
        {"beat past the record's end", "-r demo -a far", common::dataErrorStatus,
         "beatfile: demo.far: beat at sample 3000 lies past the record's end (3000 samples); "
         "is it the annotation file of another record?\n"},
        {"no record", "-r other -a atr", common::dataErrorStatus,
         "beatfile: cannot find other.hea in the WFDB path (.)\n"},
        {"start past the end", "-r demo -a atr -f s3001", common::dataErrorStatus,
         "beatfile: start s3001 (sample 3001) is past the end of the record (3000 samples)\n"},
        {"output folder missing", "-r demo -a atr -o missing/100.qrs", common::dataErrorStatus,
         "beatfile: cannot create missing/100.qrs: No such file or directory\n"},
        {"unknown option", "-r demo -a atr -s 0", common::usageErrorStatus,
         "beatfile: unknown option \"-s\"" + usageNote},
        {"no annotator", "-r demo", common::usageErrorStatus,
         "beatfile: no annotator given (-a ANNOTATOR)" + usageNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellResult result = beatfile(dir.path(), c.args);
        EXPECT_EQ(result, (testsupport::ShellResult{c.status, "", c.err}));
    }
}

// Beat files of several pieces (beatfile::beatFilePieceBytes each): written
// to a file they are the bytes that standard output gets, and a run that
// fails after pieces were written, on a bad beat or a full disk (the shell's
// file size limit, its signal ignored), leaves the old file as it was and
// nothing beside it.
TEST_F(BeatfileProgram, AFileOfManyPiecesIsReplacedOnlyWhenWhole) {
    std::vector<Annotation> many;
    for (std::int64_t sample = 100; sample < 2900; ++sample)
        for (int repeat = 0; repeat < 3; ++repeat) many.push_back(annotation(sample, code::normal));
    writeAnnotations(dir / "demo.many", many);
    many.push_back(annotation(recordLength, code::normal));
    writeAnnotations(dir / "demo.far", many);

    const ShellResult whole = beatfile(dir.path(), "-r demo -a many");
    ASSERT_EQ(whole.status, common::successStatus) << whole.err;
    ASSERT_GT(whole.out.size(), 2 * beatfile::beatFilePieceBytes);
    const ShellResult toFile = beatfile(dir.path(), "-r demo -a many -o many.qrs");
    EXPECT_EQ(toFile.status, common::successStatus);
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(testsupport::readFile(dir / "many.qrs"), whole.out);

    const std::string old = "1 0.000000 100 0 1 1.000000\n";
    struct Case {
        const char* name;
        std::string command;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"a beat past the end", beatfileProgram + " -r demo -a far -o out.qrs",
         "beatfile: demo.far: beat at sample 3000 lies past the record's end (3000 samples); "
         "is it the annotation file of another record?\n"},
        {"a full disk",
         "trap '' XFSZ; ulimit -f 64; " + beatfileProgram + " -r demo -a many -o out.qrs",
         "beatfile: cannot write out.qrs\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(dir / "out.qrs", old);
        const auto namesBefore = namesIn(dir.path());
        const ShellResult failed = runShell("unset WFDB; " + c.command, dir.path());
        EXPECT_EQ(failed.status, common::dataErrorStatus);
        EXPECT_EQ(failed.err, c.err);
        EXPECT_EQ(testsupport::readFile(dir / "out.qrs"), old);
        EXPECT_EQ(namesIn(dir.path()), namesBefore);
    }
}

// A pipe or a device given with -o cannot be replaced: the lines go through
// as they are made (memory does not grow with them), and a failure partway
// leaves there the pieces written before it, whole lines, then its one line.
TEST_F(BeatfileProgram, APipeOrADeviceIsWrittenThroughAsTheBeatsAreMeasured) {
    // The Wine suite's stand-in runs the Windows program, which has no /dev.
    if (std::getenv("STANA_WINE")) GTEST_SKIP() << "no /dev/stdout for the Windows build";
    std::vector<Annotation> many;
    for (std::int64_t sample = 100; sample < 2900; ++sample)
        for (int repeat = 0; repeat < 3; ++repeat) many.push_back(annotation(sample, code::normal));
    writeAnnotations(dir / "demo.many", many);
    many.push_back(annotation(recordLength, code::normal));
    writeAnnotations(dir / "demo.far", many);
    const ShellResult whole = beatfile(dir.path(), "-r demo -a many");
    ASSERT_EQ(whole.status, common::successStatus) << whole.err;

    const std::string throughPipe = "{ " + beatfileProgram +
                                    " -r demo -a ANNOTATOR -o /dev/stdout; echo $? >status; } | "
                                    "cat";
    for (const char* annotator : {"many", "far"}) {
        SCOPED_TRACE(annotator);
        std::string command = throughPipe;
        command.replace(command.find("ANNOTATOR"), 9, annotator);
        const ShellResult piped = runShell("unset WFDB; " + command, dir.path());
        const std::string status = testsupport::readFile(dir / "status");
        if (std::string(annotator) == "many") {
            EXPECT_EQ(status, "0\n");
            EXPECT_EQ(piped.err, "");
            EXPECT_EQ(piped.out, whole.out);
            continue;
        }
        EXPECT_EQ(status, "2\n");
        EXPECT_EQ(piped.err,
                  "beatfile: demo.far: beat at sample 3000 lies past the record's end (3000 "
                  "samples); is it the annotation file of another record?\n");
        // Whole lines, the pieces made before the beat past the end.
        ASSERT_GE(piped.out.size(), beatfile::beatFilePieceBytes);
        EXPECT_EQ(piped.out.back(), '\n');
        EXPECT_EQ(piped.out, whole.out.substr(0, piped.out.size()));
    }
    const ShellResult toNull = beatfile(dir.path(), "-r demo -a many -o /dev/null");
    EXPECT_EQ(toNull, (testsupport::ShellResult{common::successStatus, "", ""}));
}

// The help as written for the user, not as the code makes it: a change to
// the text must change this test too.
TEST_F(BeatfileProgram, HelpPrintsTheFullHelp) {
    const std::string help =
        "usage: beatfile -r RECORD -a ANNOTATOR [-f TIME] [-t TIME] [-o FILE]\n"
        "Writes the beat file that stana reads (100.qrs) from a record and its beat\n"
        "annotations: one line a beat, six numbers.\n"
        "  -r RECORD     record to read; RECORD.hea is searched in the folders of $WFDB\n"
        "  -a ANNOTATOR  the annotation file RECORD.ANNOTATOR (MIT format, such as 100.atr)\n"
        "  -f TIME       only beats from this time on (default: the record's start)\n"
        "  -t TIME       only beats before this time (default: the record's end)\n"
        "  -o FILE       write the beat file to FILE (default: standard output)\n"
        "  -h, --help    this text\n"
        "TIME: [[h:]m:]s (seconds may have a fraction), sN (sample N), e (the end).\n"
        "A line: beat number (from 1, counting every beat of the file), isoline in mV\n"
        "(median of signal 0 from 96 to 64 ms before the beat), the beat's sample, the\n"
        "RR interval in samples (0 for the first beat), the annotation code, and signal 0\n"
        "at the beat minus the isoline in mV.\n"
        "Warnings go to standard error when many beats cannot be measured.\n"
        "Exit status: 0 done, 1 a mistake on the command line (also an empty stretch),\n"
        "2 the record or the annotations cannot be read, or a beat lies past the\n"
        "record's end.\n";
    for (const char* asked : {"-h", "--help", "-r demo --help"}) {
        SCOPED_TRACE(asked);
        const ShellResult result = beatfile(dir.path(), asked);
        EXPECT_EQ(result, (testsupport::ShellResult{common::successStatus, help, ""}));
    }
}

}  // namespace

namespace {

// stana reads a beat's place at 360 a second whatever the record: a record at
// another rate gets its beats' samples rescaled to that clock, to the nearest,
// and the intervals between the rescaled places; one line says so.
TEST(BeatfileRates, WritesTheBeatsOfAnyRecordAt360ASecond) {
    const struct {
        double samplesPerSecond;
        const char* beatFile;  // worked out by hand: sample * 360 / rate, rounded
        const char* err;
    } rates[] = {
        {250,
         "1 -0.500000 144 0 1 0.000000\n2 -0.500000 649 505 1 0.000000\n"
         "3 -0.500000 1152 503 5 0.000000\n4 -0.500000 1760 608 1 0.000000\n",
         "beatfile: record flat is sampled at 250 Hz: the beats' samples are written at 360 a "
         "second, stana's clock (rounded to the nearest)\n"},
        {1000,
         "1 -0.500000 36 0 1 0.000000\n2 -0.500000 162 126 1 0.000000\n"
         "3 -0.500000 288 126 5 0.000000\n4 -0.500000 440 152 1 0.000000\n",
         "beatfile: record flat is sampled at 1000 Hz: the beats' samples are written at 360 a "
         "second, stana's clock (rounded to the nearest)\n"},
        {360,
         "1 -0.500000 100 0 1 0.000000\n2 -0.500000 451 351 1 0.000000\n"
         "3 -0.500000 800 349 5 0.000000\n4 -0.500000 1222 422 1 0.000000\n",
         ""},
    };
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.samplesPerSecond);
        testsupport::TempDir dir;
        writeTwoSignalRecord(dir.path(), "flat",
                             std::vector<std::vector<int>>(2, std::vector<int>(3000, adc(-0.5))),
                             rate.samplesPerSecond);
        writeAnnotations(dir / "flat.atr",
                         {annotation(100, code::normal), annotation(451, code::normal),
                          annotation(800, code::ventricularPremature),
                          annotation(1222, code::normal)});
        const ShellResult result = beatfile(dir.path(), "-r flat -a atr");
        EXPECT_EQ(result,
                  (testsupport::ShellResult{common::successStatus, rate.beatFile, rate.err}));
    }
}

}  // namespace
