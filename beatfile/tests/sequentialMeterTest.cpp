// The short way of measuring beats (straight from signal 0's file) against
// the general way through SignalReader, on records with awkward beats:
// beats at the record's start (windows cut short) and its last sample, beats
// closer than a window, windows across the file reader's block borders,
// invalid samples in windows and at beats, windows too spread for counting,
// several signals in one file, every format of whole groups, a negative gain
// and several frequencies.
#include "beatfile/sequentialMeter.h"

#include "beatfile/beatFileMaker.h"
#include "beatfile/beatList.h"
#include "beatfile/beatRecords.h"
#include "beatfile/tests/beatLines.h"
#include "record/annotation.h"
#include "record/annotationReader.h"
#include "record/physicalTable.h"
#include "record/recordWriter.h"
#include "record/signalReader.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using record::Annotation;
namespace code = record::annotationCode;

// Writes a small record for each layout and measures its beats in two ways, which must give the
// same text. writeFixture puts the signal file, the header and the annotations in a temporary
// directory; generalBeats and sequentialBeats then each open the record anew and return the
// formatted beat lines. The fixture has to be complete before either of them runs. The expected
// text comes from the general way, not from stored results, so these tests show agreement between
// the two and not that the numbers themselves are right.
struct Layout {
    const char* name;
    std::vector<int> formats;  // one signal each, all in one file; signal 0 first
    double frequency;
    // Samples of each signal; the file holds this many times the number of signals.
    std::int64_t frames;
    double gain = 200.0;
    std::int64_t byteOffset = 0;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const Layout& c, std::ostream* out) { *out << c.name; }

record::RecordHeader headerOf(const Layout& layout) {
    record::RecordHeader header;
    header.recordName = "rec";
    header.samplingFrequency = layout.frequency;
    for (const int format : layout.formats) {
        record::SignalSpec signal;
        // The shared file name makes the signals take turns in one stream, so reading signal 0
        // means stepping over the others.
        signal.fileName = "rec.dat";
        signal.format = format;
        signal.adcGain = layout.gain;
        // A baseline other than 0 shows up a conversion that leaves it out: at gain 200, sample
        // 203 is 1 mV and not 1.015.
        signal.baseline = 3;
        signal.byteOffset = layout.byteOffset;
        header.signals.push_back(signal);
    }
    return header;
}

// A quiet baseline with bursts of wide noise, runs of invalid samples and a
// wandering level, within the format's range.
std::vector<int> signalSamples(const record::SignalFormat& format, std::int64_t frames,
                               unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> quiet(-6, 6);
    std::uniform_int_distribution<int> wide(-300, 300);
    // Clamping stops one above the format's lowest value, so it never yields that value by
    // accident; invalid samples are put in on purpose further down.
    const int low = record::minSample(format) + 1;
    const int high = record::maxSample(format);
    std::vector<int> samples(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i) {
        // The level rises by one each 997 samples, from -20 to 20, and then starts again: it is
        // -20 at sample 0 and 0 at sample 19940.
        const int level = static_cast<int>((i / 997) % 41) - 20;
        // Of each 1500 samples the first 500 are wide noise and the other 1000 are quiet. Wide
        // values plus the level reach 320 either way, which the clamp cuts down for 8-bit samples.
        const int value = level + ((i / 500) % 3 == 0 ? wide(random) : quiet(random));
        samples[static_cast<std::size_t>(i)] = std::clamp(value, low, high);
    }
    // The runs start at 13, 1790, 3567 and so on. Every third start is a multiple of 3 and gets a
    // run of 40 samples; the others get 2. The loop's bound keeps a whole run of 40 inside the
    // signal.
    for (std::int64_t at = 13; at + 40 < frames; at += 1777)
        for (std::int64_t i = at; i < at + (at % 3 == 0 ? 40 : 2); ++i)
            samples[static_cast<std::size_t>(i)] = format.invalidSample;
    return samples;
}

// Beats from the very first sample to the last: dense at the start, then at
// random intervals from 1 to 400 samples, with other annotations between.
std::vector<Annotation> beatsOf(std::int64_t frames, unsigned seed) {
    std::vector<Annotation> annotations;
    const auto add = [&](std::int64_t sample, int annotationCode) {
        Annotation a;
        a.sample = sample;
        a.code = annotationCode;
        annotations.push_back(a);
    };
    for (const std::int64_t sample : {0, 1, 2, 5, 10, 20, 23, 24, 25, 33, 34, 35, 36, 40, 41, 47})
        add(sample, code::normal);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> interval(1, 400);
    // Starting at 60, behind the last fixed beat at 47, keeps the samples in rising order.
    // Stopping before frames - 1 leaves that sample to the beat added after the loop, so no beat
    // is entered twice.
    for (std::int64_t sample = 60; sample < frames - 1; sample += interval(random)) {
        add(sample, sample % 7 == 0 ? code::ventricularPremature : code::normal);
        // This annotation is no beat and lies on the same sample as one, so both ways must pass
        // over it without counting it or measuring an interval from it.
        if (sample % 5 == 0) add(sample, code::noise);
    }
    add(frames - 1, code::normal);
    return annotations;
}

// Keeps the directory together with the annotations in memory: the general way takes the vector
// directly, while the short way encodes it again and reads it as a stream.
struct Written {
    testsupport::TempDir dir;
    std::vector<Annotation> annotations;
};

// Returns nothing and fills its argument because ASSERT needs a void function. A failure leaves
// only this function, so the caller has to ask for it.
void writeFixture(const Layout& layout, Written& written) {
    record::RecordHeader header = headerOf(layout);
    // The first format decides for the whole layout, so a layout must not mix formats that can be
    // written with ones that can only be read.
    const bool writable = record::isWritable(*record::findSignalFormat(layout.formats.front()));
    if (writable) {
        std::vector<std::vector<int>> samples;
        // Each signal has its own seed, so taking a sample from the wrong signal changes the beat
        // lines.
        for (std::size_t s = 0; s < layout.formats.size(); ++s)
            samples.push_back(signalSamples(*record::findSignalFormat(layout.formats[s]),
                                            layout.frames, static_cast<unsigned>(s + 1)));
        // This has to come before writeRecord, which is given the header that it fills in.
        record::setSampleSummaries(header, samples);
        const auto done = record::writeRecord(written.dir.path().string(), header, samples);
        ASSERT_TRUE(done) << done.error;
    } else {
        // Formats that the library only reads: bytes of small values
        // (format 310's and 311's samples near 0), some of them invalid.
        const record::SignalFormat& format = *record::findSignalFormat(layout.formats.front());
        // Groups are packed along the shared stream and may cross from one frame to the next, so
        // the size in bytes follows from the samples of all signals together.
        const std::int64_t streamSamples =
            layout.frames * static_cast<std::int64_t>(layout.formats.size());
        const std::int64_t bytes = record::bytesForSamples(format, streamSamples);
        std::mt19937 random(4);
        std::string data(static_cast<std::size_t>(bytes), '\0');
        // Of each 500 bytes the first 250 hold 0 to 3 and the rest can be anything, which gives
        // quiet stretches and wild ones by turns.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i % 500 < 250 ? random() % 4 : random());
        testsupport::writeFile(written.dir / "rec.dat", data);
        // The header is written by hand on this path, so the length must be set here.
        header.sampleCount = layout.frames;
        testsupport::writeFile(written.dir / "rec.hea", record::formatHeader(header));
    }
    written.annotations = beatsOf(layout.frames, 9);
    const auto bytes = record::encodeAnnotations(written.annotations, "rec.atr");
    ASSERT_TRUE(bytes) << bytes.error;
    testsupport::writeFile(written.dir / "rec.atr", *bytes);
}

// EXPECT is used because ASSERT cannot leave a function that returns a value.
record::SignalReader openReader(const Written& written) {
    const auto opened = record::openRecord("rec", {written.dir.path().string()});
    EXPECT_TRUE(opened) << opened.error;
    auto reader = record::SignalReader::open(*opened);
    EXPECT_TRUE(reader) << reader.error;
    return std::move(*reader);
}

// Both ways get the same request, so a difference in their texts comes from the reading and
// measuring, not from the question asked.
beatfile::BeatListRequest requestOf(const record::SignalReader& reader, std::int64_t first,
                                    std::int64_t end) {
    return beatfile::BeatListRequest{reader.header().samplingFrequency, reader.length(), first, end,
                                     "rec.atr"};
}

// The general way: windows through SignalReader, each converted sample by sample.
std::vector<beatfile::BeatRecord> generalRecords(const Written& written, std::int64_t first,
                                                 std::int64_t end) {
    record::SignalReader reader = openReader(written);
    const record::PhysicalTable toMillivolts(reader.header().signals[0]);
    std::vector<int> samples;
    const auto readSignal0 = [&](std::int64_t from, std::int64_t to,
                                 beatfile::SignalExcerpt& excerpt) -> common::Status {
        if (const auto read = reader.readSignal(0, from, to, samples); !read) return read;
        excerpt.firstSample = from;
        excerpt.millivolts.clear();
        for (const int sample : samples) excerpt.millivolts.emplace_back(toMillivolts(sample));
        return common::success();
    };
    const auto beats =
        beatfile::makeBeatList(written.annotations, requestOf(reader, first, end), readSignal0);
    EXPECT_TRUE(beats) << beats.error;
    return beats ? *beats : std::vector<beatfile::BeatRecord>{};
}

std::string generalBeats(const Written& written, std::int64_t first, std::int64_t end) {
    return beatfile::testing::beatLines(generalRecords(written, first, end));
}

// What the beat file says of the beats: their samples at 360 a second, the
// intervals between the beats' ticks.
std::vector<beatfile::BeatRecord> onBeatClock(std::vector<beatfile::BeatRecord> beats,
                                              double frequency) {
    const auto tick = [frequency](std::int64_t sample) {
        return std::llround(static_cast<double>(sample) * 360.0 / frequency);
    };
    for (beatfile::BeatRecord& beat : beats) {
        if (beat.rrSamples != 0)
            beat.rrSamples = tick(beat.sample) - tick(beat.sample - beat.rrSamples);
        beat.sample = tick(beat.sample);
    }
    return beats;
}

std::string sequentialBeats(const Written& written, std::int64_t first, std::int64_t end) {
    record::SignalReader reader = openReader(written);
    std::optional<beatfile::SequentialBeatMeter> meter =
        beatfile::openSequentialBeatMeter(reader, reader.header().samplingFrequency);
    EXPECT_TRUE(meter) << "the record's layout is plain";
    if (!meter) return std::string();
    // Encoding the annotations and reading them back makes them arrive one at a time, as from a
    // file.
    const auto bytes = record::encodeAnnotations(written.annotations, "rec.atr");
    record::AnnotationReader annotations = record::AnnotationReader::fromBytes(*bytes, "rec.atr");
    // A reading error becomes a failure of this step; otherwise the reader's pointer is handed on
    // as it is.
    const auto next = [&annotations]() -> common::Result<const record::PlacedAnnotation*> {
        const auto annotation = annotations.advance();
        if (!annotation) return common::failure(annotation.error);
        return common::success<const record::PlacedAnnotation*>(*annotation);
    };
    std::string text;
    // Annotations are drawn from next, beats are measured by the meter and each finished record is
    // appended to the text, so the lines stand in the order in which the beats were delivered.
    const auto done = beatfile::forEachMeasuredBeat(
        next, requestOf(reader, first, end),
        [&meter](std::int64_t beatSample) { return meter->measure(beatSample); },
        [&text](const beatfile::BeatRecord& beat) { beatfile::appendBeatRecord(text, beat); });
    EXPECT_TRUE(done) << done.error;
    return text;
}

class SequentialMeter : public ::testing::TestWithParam<Layout> {};

TEST_P(SequentialMeter, MeasuresEveryBeatAsTheGeneralWay) {
    const Layout& layout = GetParam();
    Written written;
    writeFixture(layout, written);
    if (HasFatalFailure()) return;
    const std::string general = generalBeats(written, 0, layout.frames);
    ASSERT_GT(std::count(general.begin(), general.end(), '\n'), 100);
    EXPECT_EQ(sequentialBeats(written, 0, layout.frames), general);
    // A stretch in the middle: beat numbers and intervals count from the file's start.
    EXPECT_EQ(sequentialBeats(written, 1000, layout.frames - 777),
              generalBeats(written, 1000, layout.frames - 777));

    // The tool itself, which goes the short way for these records.
    const beatfile::BeatSource source{"rec", "atr", std::nullopt, std::nullopt};
    const auto made = beatfile::makeBeatFileWithWarnings(source, {written.dir.path().string()});
    ASSERT_TRUE(made) << made.error;
    EXPECT_EQ(made->text,
              beatfile::testing::beatLines(
                  onBeatClock(generalRecords(written, 0, layout.frames), layout.frequency)));
    if (layout.frequency == 360.0) {
        EXPECT_EQ(made->text, general);
    }
}

// Some lengths end inside a packed group: 212 holds two samples in three bytes, so 120001 samples
// leave one over, and 2 x 60001 samples in 311's groups of three leave two. Three signals in 212
// give an odd number for each frame, so signal 0 changes its place in the pair from frame to
// frame. The names become test names and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SequentialMeter,
    ::testing::Values(Layout{"TwoSignals212At360Hz", {212, 212}, 360.0, 150000},
                      Layout{"ThreeSignals212PairsAcrossFrames", {212, 212, 212}, 360.0, 100000},
                      Layout{"One212At250Hz", {212}, 250.0, 120001},
                      Layout{"Format16At1000HzWithAnOffset", {16, 16}, 1000.0, 80000, 200.0, 512},
                      Layout{"Format61At500Hz", {61}, 500.0, 80000},
                      Layout{"Format160At128Hz", {160, 160}, 128.0, 40000},
                      Layout{"Format80", {80, 80, 80}, 360.0, 60000},
                      Layout{"NegativeGain", {212, 212}, 360.0, 60000, -150.0},
                      Layout{"SmallGain", {16}, 360.0, 60000, 0.37},
                      Layout{"Format24", {24, 24}, 360.0, 60000},
                      Layout{"Format32", {32}, 360.0, 60000},
                      Layout{"Format310", {310, 310, 310}, 360.0, 60000},
                      Layout{"Format311", {311, 311}, 360.0, 60001},
                      Layout{"ManySamplesASecond", {16}, 5000.0, 200000}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(SequentialMeter, LeavesTheGeneralWayTheRecordsItCannotRead) {
    Written written;
    // A complete record of 1000 samples comes first; after that only the header is replaced, so
    // the signal file stays as it was.
    writeFixture(Layout{"Short", {16}, 360.0, 1000}, written);
    // The header promises more samples than the file holds.
    record::RecordHeader header = headerOf(Layout{"Short", {16}, 360.0, 1000});
    header.sampleCount = 2000;
    testsupport::writeFile(written.dir / "rec.hea", record::formatHeader(header));
    const record::SignalReader reader = openReader(written);
    // The reader itself still opens such a record. Only the short way declines, by returning no
    // meter, which leaves the caller free to take the general one.
    EXPECT_FALSE(beatfile::openSequentialBeatMeter(reader, 360.0));
}

}  // namespace
