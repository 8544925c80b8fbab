// The written record read back through the record library: header fields,
// samples, annotations, beat file and truth file; and the all-or-nothing write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "beatfile/beatRecords.h"
#include "ecgsynth/demo/demoFiles.h"
#include "ecgsynth/tests/wholeDemoRecord.h"
#include "record/annotation.h"
#include "record/signalReader.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;

// Synthesizes a record, writes it to a temporary folder and compares the files with the
// SynthRecord still in memory, reading header, signal and annotations through the record library
// and the two text files line by line. The fixture does the writing before each of its tests,
// while the DemoRecordWrite tests call the writer themselves to provoke failures and overwriting.
// They share these options: 20 seconds at 360 samples a second, 7200 samples, which at 75 beats a
// minute hold about 25 beats, enough to reach past the last planted one, beat 9.
SynthOptions smallOptions() {
    SynthOptions options;
    options.lengthSamples = 20 * 360;
    options.episodes = *parseEpisodes("3-5:0.3,8-9:-0.2");
    return options;
}

// The checksum as the format defines it, worked out apart from the library:
// the sum of the samples modulo 2^16, read as a signed 16-bit number.
int signed16BitSum(const std::vector<int>& samples) {
    long long sum = 0;
    for (const int sample : samples) {
        sum += sample;
    }
    // In C++ the remainder of a negative sum is negative, so 65536 is added and the remainder
    // taken again: -1 becomes 65535, and a sum that is already positive is unchanged.
    const long long low = ((sum % 65536) + 65536) % 65536;
    // The upper half of the range stands for negative numbers: 65535 becomes -1 and 40000 becomes
    // -25536, while 32767 stays as it is.
    return static_cast<int>(low >= 32768 ? low - 65536 : low);
}

// A newline at the end of the text adds no empty last line, so the number of lines can be compared
// directly with the number of beats.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Subfolders and names that begin with a dot are listed too, so scratch left behind shows up. The
// names are sorted because a directory iterator promises no order.
std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so each one synthesizes and writes the record
// afresh. If an ASSERT in SetUp fails, the test body is not run, and the tests may therefore take
// the files as written.
class WrittenRecord : public ::testing::Test {
protected:
    void SetUp() override {
        record = synthesize(options);
        // The header needs the finished samples, since it carries each signal's first value and
        // checksum.
        header = demoHeader(options, record);
        const auto written = writeWholeDemoRecord(folder.path().string(), header, record);
        ASSERT_TRUE(written) << written.error;
    }

    SynthOptions options = smallOptions();
    // The member has the same name as the library's namespace. That works because a name in front
    // of :: is looked up among namespaces and types only, so record::parseHeader still means the
    // library.
    SynthRecord record;
    record::RecordHeader header;
    testsupport::TempDir folder;
};

TEST_F(WrittenRecord, LeavesExactlyTheFiveFiles) {
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"100.atr", "100.dat", "100.hea",
                                                                    "100.qrs", "100.truth.csv"}));
}

TEST_F(WrittenRecord, HeaderReadsBackWithTheFieldsOfTheDemoRecord) {
    const auto parsed = record::parseHeader(testsupport::readFile(folder / "100.hea"), "100.hea");
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed->recordName, "100");
    EXPECT_EQ(parsed->samplingFrequency, 360.0);
    EXPECT_EQ(parsed->sampleCount, options.lengthSamples);
    ASSERT_EQ(parsed->signals.size(), 2u);
    const char* descriptions[] = {"MLII", "V5"};
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(descriptions[s]);
        const record::SignalSpec& signal = parsed->signals[s];
        EXPECT_EQ(signal.fileName, "100.dat");
        EXPECT_EQ(signal.format, 212);
        EXPECT_EQ(signal.adcGain, 200.0);
        // The header text writes the gain as plain 200 with no baseline after it; the reader then
        // uses the ADC zero, which is why both are 1024.
        EXPECT_EQ(signal.baseline, 1024);
        EXPECT_EQ(signal.adcZero, 1024);
        EXPECT_EQ(signal.adcResolution, 11);
        EXPECT_EQ(signal.units, "mV");
        EXPECT_EQ(signal.description, descriptions[s]);
        EXPECT_EQ(signal.initialValue, record.adcSamples[s].front());
        EXPECT_EQ(signal.checksum, signed16BitSum(record.adcSamples[s]));
    }
    // The comment holds the command line that describes this record, with 20 x 360 written out as
    // 7200 samples. The leading blank is the one that follows the # in the file.
    ASSERT_EQ(parsed->comments.size(), 1u);
    EXPECT_EQ(parsed->comments[0],
              " made by: ecgsynth --record 100 --samples 7200 --hr 75 --seed 1 --noise 0.0015 "
              "--wander 0.04 "
              "--episodes 3-5:0.3,8-9:-0.2");
}

TEST_F(WrittenRecord, SamplesReadBackThroughTheRecordLibrary) {
    const auto window =
        record::readDigital("100", {folder.path().string()}, {0, 1}, 0, options.lengthSamples);
    ASSERT_TRUE(window) << window.error;
    // One comparison covers both signals and every sample; samples are held as one vector for each
    // signal.
    EXPECT_EQ(window->samples, record.adcSamples);
    // 212 holds two 12-bit samples in three bytes: one frame of two signals.
    EXPECT_EQ(fs::file_size(folder / "100.dat"),
              static_cast<std::uintmax_t>(options.lengthSamples * 3));
}

TEST_F(WrittenRecord, AnnotationFileHoldsANormalBeatAtEachRPeak) {
    const auto annotations =
        record::parseAnnotations(testsupport::readFile(folder / "100.atr"), "100.atr");
    ASSERT_TRUE(annotations) << annotations.error;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(annotations->size(), record.beats.size());
    for (std::size_t i = 0; i < record.beats.size(); ++i) {
        SCOPED_TRACE(i);
        const record::Annotation& annotation = (*annotations)[i];
        EXPECT_EQ(annotation.sample, record.beats[i].rSample);
        // Beats in a planted episode are normal beats too: the annotations do not mark the ST
        // deviation, which is found in the truth file.
        EXPECT_EQ(annotation.code, record::annotationCode::normal);
        EXPECT_EQ(annotation.chan, 0);
        EXPECT_EQ(annotation.num, 0);
        EXPECT_EQ(annotation.subtyp, 0);
        EXPECT_TRUE(annotation.aux.empty());
    }
}

// Each line's isoline is worked out here from the samples read back: the
// median of signal 0 over the PR-segment window.
TEST_F(WrittenRecord, BeatFileHasSixNumbersABeatMeasuredFromTheWrittenSignal) {
    const std::vector<std::string> beatLines = lines(testsupport::readFile(folder / "100.qrs"));
    ASSERT_EQ(beatLines.size(), record.beats.size());
    const std::vector<int>& adc = record.adcSamples[0];
    // Converts with the header's baseline and gain: an ADC value of 1264 gives (1264 - 1024) / 200
    // = 1.2 mV.
    const auto mv = [&](std::int64_t sample) {
        return (adc[static_cast<std::size_t>(sample)] - 1024) / 200.0;
    };
    for (std::size_t i = 0; i < record.beats.size(); ++i) {
        SCOPED_TRACE(beatLines[i]);
        const Beat& beat = record.beats[i];
        std::istringstream in(beatLines[i]);
        // The numbers are read with a decimal point whatever the global locale is.
        in.imbue(std::locale::classic());
        double number = 0, isoline = 0, sample = 0, rr = 0, code = 0, rAmplitude = 0;
        ASSERT_TRUE(in >> number >> isoline >> sample >> rr >> code >> rAmplitude);
        std::string rest;
        // A seventh value on the line would be read here, so the failure to read shows that there
        // are exactly six.
        EXPECT_FALSE(in >> rest);

        const beatfile::SampleRange window = beatfile::isolineWindow(beat.rSample, 360.0);
        // Both ends belong to the window, so a difference of 10 means 11 samples. With an odd
        // count the element at 11 / 2 = 5 of the sorted values is the true median, and no mean of
        // two middle values is needed.
        ASSERT_EQ(window.last - window.first, 10) << "96 to 64 ms before the beat at 360 Hz";
        std::vector<double> pr;
        for (std::int64_t k = window.first; k <= window.last; ++k) {
            pr.push_back(mv(k));
        }
        std::sort(pr.begin(), pr.end());
        const double median = pr[pr.size() / 2];

        EXPECT_EQ(number, static_cast<double>(i + 1));
        // The tolerance is half a unit of the sixth decimal. One ADC step is 0.005 mV, so an
        // isoline taken from a neighbouring ADC value would fail.
        EXPECT_NEAR(isoline, median, 5e-7);
        EXPECT_EQ(sample, static_cast<double>(beat.rSample));
        // The first beat has no interval before it and gives 0; the others give the distance to
        // the previous R peak in samples.
        EXPECT_EQ(rr,
                  i == 0 ? 0.0 : static_cast<double>(beat.rSample - record.beats[i - 1].rSample));
        EXPECT_EQ(code, 1.0);
        // The amplitude is measured from the beat's own isoline, not from 0 mV, so that baseline
        // wander does not enter into it.
        EXPECT_NEAR(rAmplitude, mv(beat.rSample) - median, 5e-7);
        EXPECT_GT(rAmplitude, 1.0) << "an R wave of about 1.2 mV";
    }
}

TEST_F(WrittenRecord, TruthFileListsThePlantedDeviationOfEveryBeat) {
    const std::vector<std::string> truth = lines(testsupport::readFile(folder / "100.truth.csv"));
    // One line for each beat and one for the column names, which is why beat i is found at truth[i
    // + 1] below.
    ASSERT_EQ(truth.size(), record.beats.size() + 1);
    EXPECT_EQ(truth[0], "sample,st_mv");
    // The first ten beats take in both episodes, 3-5 and 8-9, with flat beats on either side, so
    // an episode shifted by one beat is noticed. The text itself is compared: a flat beat must
    // read 0, not 0.0.
    const char* expected[] = {"0", "0", "0.3", "0.3", "0.3", "0", "0", "-0.2", "-0.2", "0"};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(truth[i + 1], std::to_string(record.beats[i].rSample) + "," + expected[i]);
    }
}

TEST(DemoRecordWrite, AFailureLeavesNothingOfTheRunBehind) {
    const SynthOptions options = smallOptions();
    const SynthRecord record = synthesize(options);
    const record::RecordHeader header = demoHeader(options, record);
    testsupport::TempDir folder;

    // The header's name is taken by a folder: every other file was already
    // in place when its move failed, and all of them go again.
    fs::create_directory(folder / "100.hea");
    const auto blocked = writeWholeDemoRecord(folder.path().string(), header, record);
    ASSERT_FALSE(blocked);
    // rfind with start 0 can match only at the beginning, so this tests for a prefix. What follows
    // the colon is left open and shown if the test fails.
    EXPECT_EQ(blocked.error.rfind("cannot put " + (folder / "100.hea").string() + " in place: ", 0),
              0u)
        << blocked.error;
    // Only the folder the test made itself may remain; its presence also shows that the writer did
    // not clear it away.
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"100.hea"});

    // A folder that cannot be made because a file stands in its way.
    testsupport::writeFile(folder / "plain", "x");
    // The path leads through a plain file, so the folder cannot be created and the write has to
    // fail before there is anywhere to put a record.
    const auto noFolder =
        writeWholeDemoRecord((folder / "plain" / "demo").string(), header, record);
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.error.rfind("cannot make folder " + (folder / "plain" / "demo").string(), 0),
              0u)
        << noFolder.error;
}

TEST(DemoRecordWrite, ANewRunReplacesAnOlderRecordAndAnyScratchLeftBehind) {
    testsupport::TempDir folder;
    SynthOptions options = smallOptions();
    SynthRecord record = synthesize(options);
    ASSERT_TRUE(writeWholeDemoRecord(folder.path().string(), demoHeader(options, record), record));
    // Imitates a run that was broken off: a scratch folder with an incomplete signal file under
    // the same name as a real one.
    fs::create_directory(folder / ".100.partial");
    testsupport::writeFile(folder / ".100.partial" / "100.dat", "cut short");

    // Another seed for the second run, so that samples left over from the first are not mistaken
    // for the new ones when the record is read back.
    options.seed = 7;
    record = synthesize(options);
    ASSERT_TRUE(writeWholeDemoRecord(folder.path().string(), demoHeader(options, record), record));
    // The same five names as after a first run: the scratch folder has to be gone, and nothing of
    // the older record may stand beside the new one.
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"100.atr", "100.dat", "100.hea",
                                                                    "100.qrs", "100.truth.csv"}));
    const auto window =
        record::readDigital("100", {folder.path().string()}, {0, 1}, 0, options.lengthSamples);
    ASSERT_TRUE(window) << window.error;
    EXPECT_EQ(window->samples, record.adcSamples);
}

// The demo record's header, with both checksums over all 648000 samples,
// as this implementation first wrote it. The generator and every transform
// are fixed to the bit, so any change here means the demo record changed:
// the README's demo output must then be made again.
TEST(DemoRecordWrite, DemoRecordKeepsItsPinnedChecksums) {
    const SynthOptions options;
    const SynthRecord record = synthesize(options);
    EXPECT_EQ(record::formatHeader(demoHeader(options, record)),
              "100 2 360 648000\n"
              "100.dat 212 200 11 1024 1023 -12858 0 MLII\n"
              "100.dat 212 200 11 1024 1021 8694 0 V5\n"
              "# made by: ecgsynth --record 100 --samples 648000 --hr 75 --seed 1 --noise 0.0015 "
              "--wander 0.04 "
              "--episodes 11-20:0.15,31-40:0.3,51-60:-0.2,71-80:0.5\n");
    // The count stays a little under the nominal 30 x 75 = 2250, so it is pinned as a number of
    // its own.
    EXPECT_EQ(record.beats.size(), 2245u);
}

}  // namespace
}  // namespace ecgsynth
