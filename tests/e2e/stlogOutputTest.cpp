// stlog as a user runs it on a small record written here byte by byte: the CSV
// with a line for every verdict, the picture, and the messages on bad input.

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::shellQuote;
using testsupport::TempDir;

const std::string stlog = shellQuote(STLOG_PATH);

// Format 16: one signal, each sample two bytes, low byte first.
constexpr int invalidSample = -32768;
constexpr std::int64_t recordLength = 2160;  // 6 s at 360 Hz
constexpr int levelSamples = 100;            // each beat's level lasts this long from its sample

std::string format16(const std::vector<int>& samples) {
    std::string bytes;
    for (int sample : samples) {
        const auto word = static_cast<std::uint16_t>(sample);
        bytes += static_cast<char>(word & 0xff);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

// Record "tiny": a gain of 200 units a millivolt and a baseline of 0, flat
// but for a level from each beat on, so that its J and ST samples (16 and 21
// samples after the beat with HR 0) read that level. Beats 1 to 4 sit at
// 1 s to 4 s; beat 5's J and ST samples are invalid; beat 6 lies past the end.
void writeTinyRecord(const TempDir& dir) {
    std::vector<int> samples(recordLength, 0);
    const struct {
        int beatSample;
        int level;  // units: 50 is 0.25 mV
    } levels[] = {{360, 50}, {720, -60}, {1080, 10}, {1440, 100}};
    for (const auto& beat : levels)
        for (int i = 0; i < levelSamples; ++i) samples[beat.beatSample + i] = beat.level;
    samples[1800 + 16] = invalidSample;
    samples[1800 + 21] = invalidSample;
    testsupport::writeFile(dir / "tiny.hea", "tiny 1 360 2160\ntiny.dat 16 200 16 0 0 0 0 ECG\n");
    testsupport::writeFile(dir / "tiny.dat", format16(samples));
    testsupport::writeFile(dir / "tiny.qrs",
                           "1 0 360 0 1 0\n2 0 720 0 1 0\n3 0.1 1080 0 1 0\n4 0 1440 0 1 0\n"
                           "5 0 1800 0 1 0\n6 0 3000 0 1 0\n");
}

const std::string tinyRun = stlog + " -r tiny -q tiny.qrs -u 0.1 -o 0.1 --hr 0";

TEST(StlogOutput, CsvHasALineForEveryVerdict) {
    TempDir dir;
    writeTinyRecord(dir);
    const auto run = runShell(tinyRun, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Beat 6 lies past the end, and 2 of 6 are unmeasured: more than a tenth.
    EXPECT_EQ(run.err,
              "stlog: 1 of 6 beats lie past the end of record tiny (2160 samples) and are "
              "unmeasured; is tiny.qrs a beat file of another record than tiny?\n"
              "stlog: 2 of 6 beats are unmeasured (a J or ST point without a valid "
              "sample): 1 lies outside the record, 1 has an invalid sample of the signal at its "
              "J or ST point, or the point past the record's end\n");
    // The same bytes under a locale with a decimal comma, where the machine has one.
    EXPECT_EQ(runShell("LC_ALL=de_DE.UTF-8 " + tinyRun, dir.path()).out, run.out);
    // Worked out with Python's floats: a window start of "0:1.044" is sample
    // floor(1.044 * 360 + 0.5) = 376, its "%7.3f" amplitude 50 / 200 = 0.25;
    // -0.3 and 0.05 read back in single precision, so their means and
    // deviations carry that rounding. Beat 5 reads rdsamp's "-" for its
    // invalid samples, beat 6 has no sample at all: both unmeasured.
    EXPECT_EQ(run.out,
              "beat,beat_sample,beat_s,isoline_mV,j_s,j_sample,j_mV,st_s,st_sample,st_mV,mean_mV,"
              "deviation_mm,verdict\n"
              "1,360,1,0,1.045,376,0.25,1.06,381,0.25,0.25,2.5,elevation\n"
              "2,720,2,0,2.045,736,-0.3,2.06,741,-0.3,-0.30000001192092896,-3.0000001192092896,"
              "depression\n"
              "3,1080,3,0.1,3.045,1096,0.05,3.06,1101,0.05,0.05000000074505806,-0.5000000074505806,"
              "none\n"
              "4,1440,4,0,4.045,1456,0.5,4.06,1461,0.5,0.5,5,above-4mm\n"
              "5,1800,5,0,5.045,1816,,5.06,1821,,,,unmeasured\n"
              "6,3000,8.333333333333334,0,8.378333333333334,3016,,8.393333333333334,3021,,,,"
              "unmeasured\n");
}

TEST(StlogOutput, RoundedCsvHasWholeMillisecondsAndMicrovolts) {
    TempDir dir;
    writeTinyRecord(dir);
    const auto run = runShell(tinyRun + " --round", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The exact log above, times x 1000 and levels x 1000 (deviations in mm
    // x 100), each rounded to the nearest whole number.
    EXPECT_EQ(run.out,
              "beat,beat_sample,beat_ms,isoline_uV,j_ms,j_sample,j_uV,st_ms,st_sample,st_uV,"
              "mean_uV,deviation_uV,verdict\n"
              "1,360,1000,0,1045,376,250,1060,381,250,250,250,elevation\n"
              "2,720,2000,0,2045,736,-300,2060,741,-300,-300,-300,depression\n"
              "3,1080,3000,100,3045,1096,50,3060,1101,50,50,-50,none\n"
              "4,1440,4000,0,4045,1456,500,4060,1461,500,500,500,above-4mm\n"
              "5,1800,5000,0,5045,1816,,5060,1821,,,,unmeasured\n"
              "6,3000,8333,0,8378,3016,,8393,3021,,,,unmeasured\n");
}

TEST(StlogOutput, WarnsOfNothingWhenTheBeatsFitTheRecord) {
    TempDir dir;
    writeTinyRecord(dir);
    // Beats 1 to 4 only: all measured, none past the end.
    const auto run = runShell(tinyRun + " -t 0:4.5", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// An annotation file of four N beats at 1 s, 2 s, 4 s and 5 s (360 Hz).
std::string fourBeatAnnotations() {
    std::string bytes;
    for (int step : {360, 360, 720, 360}) bytes += testsupport::annotationWord(1, step);
    return bytes + testsupport::annotationWord(0, 0);
}

TEST(StlogOutput, PassesOnBeatfilesWarningOfBeatsLeftOut) {
    TempDir dir;
    // Signal 0 invalid from 2.8 s: the beats at 4 s and 5 s have no valid
    // sample before them, so the beat file made from the annotations leaves
    // them out, and stlog says so as beatfile would.
    std::vector<int> samples(recordLength, 0);
    std::fill(samples.begin() + 1000, samples.end(), invalidSample);
    testsupport::writeFile(dir / "gap.hea", "gap 1 360 2160\ngap.dat 16 200 16 0 0 0 0 ECG\n");
    testsupport::writeFile(dir / "gap.dat", format16(samples));
    testsupport::writeFile(dir / "gap.atr", fourBeatAnnotations());
    const auto run = runShell(stlog + " -r gap -a atr -u 0.1 -o 0.1 --hr 0", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "stlog: 2 of 4 beats are left out: signal 0 has no valid sample before them; is "
              "gap.atr the annotation file of another record, or is the signal missing there?\n");
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;  // heading, 2 beats
}

TEST(StlogOutput, ANegativeHeartRatePlacesNoPoint) {
    TempDir dir;
    writeTinyRecord(dir);
    // The square root of a negative rate is not a number: no position, no
    // window, nothing read; stana would ask rdsamp for "0:nan".
    const auto run =
        runShell(stlog + " -r tiny -q tiny.qrs -u 0.1 -o 0.1 --hr -5 -t 0:1.5", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), "1,360,1,0,,,,,,,,,unmeasured\n");
}

TEST(StlogOutput, TimesPickTheBeatsAndFilesTakeTheOutput) {
    TempDir dir;
    writeTinyRecord(dir);
    struct Case {
        const char* name;
        std::string options;
        std::vector<std::string> beats;  // first field of each line after the header
    };
    const Case cases[] = {
        {"from 2 s", "-f 2", {"2", "3", "4", "5"}},
        {"before 3 s", "-t 0:3", {"1", "2"}},
        {"samples 700 to 1440", "-f s700 -t s1440", {"2", "3"}},
        {"to the end", "-f 4 -t e", {"4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runShell(tinyRun + " " + c.options + " --csv log.csv", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const std::string csv = testsupport::readFile(dir / "log.csv");
        std::vector<std::string> beats;
        for (std::size_t line = csv.find('\n') + 1; line < csv.size();
             line = csv.find('\n', line) + 1)
            beats.push_back(csv.substr(line, csv.find(',', line) - line));
        EXPECT_EQ(beats, c.beats);
    }
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(StlogOutput, PictureHasAMarkPerBeatAndAStripPerBeatThatStandsOutUpToTheBound) {
    TempDir dir;
    writeTinyRecord(dir);
    // The elevation, the depression and the beat above the bound stand out.
    for (const auto& [strips, drawn] :
         {std::pair<const char*, std::size_t>{"", 3}, {"--strips 1", 1}}) {
        SCOPED_TRACE(strips);
        const auto run = runShell(tinyRun + " --csv log.csv --svg st.svg " + strips, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string svg = testsupport::readFile(dir / "st.svg");
        EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0);
        // Beat 6, past the record's end, is counted at the lane's end.
        EXPECT_EQ(count(svg, "class=\"beat "), 5u);
        EXPECT_EQ(count(svg, "class=\"beat unmeasured\""), 1u);
        EXPECT_EQ(count(svg, ">1 past the end</text>"), 1u);
        EXPECT_EQ(count(svg, "<g class=\"strip\">"), drawn);
        EXPECT_EQ(svg.find("<script"), std::string::npos);
        EXPECT_EQ(svg.find("href"), std::string::npos);
        if (runShell("command -v xmllint", dir.path()).status == 0) {
            const auto lint = runShell("xmllint --noout st.svg", dir.path());
            EXPECT_EQ(lint.status, 0) << lint.err;
        }
    }
}

TEST(StlogOutput, PictureRendersToAPng) {
    TempDir dir;
    if (runShell("command -v rsvg-convert", dir.path()).status != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian: librsvg2-bin)";
    writeTinyRecord(dir);
    ASSERT_EQ(runShell(tinyRun + " --csv log.csv --svg st.svg", dir.path()).status, 0);
    const auto render = runShell("rsvg-convert st.svg -o st.png", dir.path());
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    // The PNG signature, then the header chunk with the width, 1000 pixels.
    const std::string png = testsupport::readFile(dir / "st.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(16, 4), std::string("\0\0\x03\xe8", 4));
}

TEST(StlogOutput, MistakesEndWithOneLineAndAStatus) {
    TempDir dir;
    writeTinyRecord(dir);
    testsupport::writeFile(dir / "bad.qrs", "1 0 360 0 1 0\n2 0 x 0 1 0\n");
    struct Case {
        const char* name;
        std::string options;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"no record", "-q tiny.qrs -u 0.1 -o 0.1 --hr 0", 1,
         "stlog: no record given (-r RECORD) (stlog -h shows the options)\n"},
        {"no beats", "-r tiny -u 0.1 -o 0.1 --hr 0", 1,
         "stlog: give the beats as a beat file (-q FILE) or as an annotator (-a ANNOTATOR) "
         "(stlog -h shows the options)\n"},
        {"both beat sources", "-r tiny -q tiny.qrs -a atr -u 0.1 -o 0.1 --hr 0", 1,
         "stlog: -q and -a exclude each other (stlog -h shows the options)\n"},
        {"missing annotations", "-r tiny -a atr -u 0.1 -o 0.1 --hr 0", 2, nullptr},
        {"no heart rate", "-r tiny -q tiny.qrs -u 0.1 -o 0.1", 1,
         "stlog: no heart rate given (--hr BPM) (stlog -h shows the options)\n"},
        {"threshold not a number", "-r tiny -q tiny.qrs -u 0,1 -o 0.1 --hr 0", 1,
         "stlog: --elevation: \"0,1\" is not a number (stlog -h shows the options)\n"},
        {"bad time", "-r tiny -q tiny.qrs -u 0.1 -o 0.1 --hr 0 -f 1:x", 1,
         "stlog: bad time \"1:x\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample "
         "N) or e (the record's end) (stlog -h shows the options)\n"},
        {"missing record", "-r nothing -q tiny.qrs -u 0.1 -o 0.1 --hr 0", 2, nullptr},
        {"missing beat file", "-r tiny -q none.qrs -u 0.1 -o 0.1 --hr 0", 2,
         "stlog: cannot open the beat file none.qrs\n"},
        {"beat file entry not a number", "-r tiny -q bad.qrs -u 0.1 -o 0.1 --hr 0", 2,
         "stlog: bad.qrs: entry 8 is not a number\n"},
        {"unwritable picture", "-r tiny -q tiny.qrs -u 0.1 -o 0.1 --hr 0 --svg no/such/st.svg", 2,
         "stlog: cannot create no/such/st.svg: No such file or directory\n"},
        {"empty stretch, seen from the times",
         "-r tiny -q tiny.qrs -u 0.1 -o 0.1 --hr 0 -f 10:00 -t 5:00", 1,
         "stlog: the stretch -f 10:00 -t 5:00 is empty: -t must come after -f (stlog -h shows the "
         "options)\n"},
        {"empty stretch, seen in the record",
         "-r tiny -q tiny.qrs -u 0.1 -o 0.1 --hr 0 -f 0:4 -t s1000", 1,
         "stlog: the stretch -f 0:4 -t s1000 is empty: -t must come after -f (stlog -h shows the "
         "options)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runShell(stlog + " " + c.options + " --csv log.csv", dir.path());
        EXPECT_EQ(run.status, c.status);
        if (c.err != nullptr)
            EXPECT_EQ(run.err, c.err);
        else
            EXPECT_EQ(run.err.compare(0, 7, "stlog: "), 0) << run.err;
        EXPECT_EQ(count(run.err, "\n"), 1u) << run.err;
    }
}

// The thresholds' names shared with no other tool's options, and their older
// spellings -u and -o (-o is beatfile's output file), give the same log.
TEST(StlogOutput, TheThresholdsUnderEitherSpelling) {
    TempDir dir;
    writeTinyRecord(dir);
    const auto old = runShell(tinyRun, dir.path());
    ASSERT_EQ(old.status, 0) << old.err;
    for (const char* thresholds : {"--elevation 0.1 --depression 0.1", "--depression 0.1 -u 0.1",
                                   "-o 0.1 --elevation 0.1"}) {
        SCOPED_TRACE(thresholds);
        const auto run =
            runShell(stlog + " -r tiny -q tiny.qrs " + thresholds + " --hr 0", dir.path());
        EXPECT_EQ(run.status, old.status);
        EXPECT_EQ(run.out, old.out);
        EXPECT_EQ(run.err, old.err);
    }
    const auto bad =
        runShell(stlog + " -r tiny -q tiny.qrs --elevation 0.1 --depression x --hr 0", dir.path());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "stlog: --depression: \"x\" is not a number (stlog -h shows the options)\n");
    // A missing threshold is named as the help shows it, whichever spelling
    // the other was given in; the same threshold in both spellings is given twice.
    for (const char* elevation : {"--elevation 0.1", "-u 0.1"}) {
        const auto missing =
            runShell(stlog + " -r tiny -q tiny.qrs " + elevation + " --hr 0", dir.path());
        EXPECT_EQ(missing, (testsupport::ShellResult{1, "",
                                                     "stlog: no depression threshold given "
                                                     "(--depression MV) (stlog -h shows the "
                                                     "options)\n"}));
    }
    const auto twice =
        runShell(stlog + " -r tiny -q tiny.qrs -u 0.1 --elevation 0.2 -o 0.1 --hr 0", dir.path());
    EXPECT_EQ(twice, (testsupport::ShellResult{
                         1, "", "stlog: --elevation given twice (stlog -h shows the options)\n"}));
}

}  // namespace
