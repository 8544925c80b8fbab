// stlog --method adaptive end to end on a generated record whose truth is
// known: two leads at 250 Hz with breathing wander and a little noise,
// beats of known geometry, a depression of 0.2 mV on lead 0 from 60 s to
// 130 s, an ectopic beat and a beat buried in noise. The CSV is checked
// against the truth beat by beat, the episode files by reading them back.
#include "record/annotation.h"
#include "record/recordWriter.h"
#include "record/stEpisodes.h"
#include "stlog/tests/xmlCheck.h"
#include "stmeasure/tests/syntheticBeat.h"
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include "stlog/tests/csvRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stmeasure::testing::BeatGeometry;
using testsupport::runShell;
using testsupport::shellQuote;

constexpr double samplesPerSecond = 250;
constexpr double adcPerMillivolt = 1000;
constexpr double rrSeconds = 0.8;
constexpr double recordSeconds = 200;
constexpr double episodeFrom = 60;
constexpr double episodeTo = 130;
constexpr double depressionMillivolts = -0.2;
constexpr double lead1ElevationMillivolts = 0.05;
constexpr std::size_t ectopicBeat = 100;  // 0-based beat numbers
constexpr std::size_t noisyBeat = 180;

struct TrueBeat {
    std::int64_t annotation = 0;
    std::int64_t onset = 0;  // the QRS's first sample
    std::int64_t j = 0;
    // Lead 0 at J + 80 ms relative to the PR segment, without the wander.
    double deviation80 = 0;
    bool normal = true;
};

double wanderMillivolts(double seconds) {
    return 0.1 * std::sin(2 * 3.14159265358979 * 0.25 * seconds);
}

// The record and its truth, written into folder as fix.hea, fix.dat and fix.atr.
std::map<std::int64_t, TrueBeat> writeFixture(const std::filesystem::path& folder) {
    const auto length = static_cast<std::int64_t>(recordSeconds * samplesPerSecond);
    std::vector<std::vector<double>> millivolts(
        2, std::vector<double>(static_cast<std::size_t>(length), 0.0));
    std::vector<record::Annotation> annotations;
    std::map<std::int64_t, TrueBeat> truth;
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 0.005);

    std::size_t number = 0;
    for (double onset = 0.5; onset + 0.6 < recordSeconds; onset += rrSeconds, ++number) {
        BeatGeometry lead0;
        const bool inEpisode = onset >= episodeFrom && onset < episodeTo;
        lead0.stMillivolts = inEpisode ? depressionMillivolts : 0.0;
        lead0.stSlopeMillivoltsPerSecond = 1.0;
        BeatGeometry lead1;
        lead1.rMillivolts = 0.8;
        lead1.stMillivolts = lead1ElevationMillivolts;
        const bool ectopic = number == ectopicBeat;
        if (ectopic) {
            lead0.qrsSeconds = lead1.qrsSeconds = 0.15;
            lead0.rMillivolts = lead1.rMillivolts = -0.9;
            lead0.sMillivolts = lead1.sMillivolts = 0.7;
        }
        const auto onsetSample = static_cast<std::int64_t>(std::lround(onset * samplesPerSecond));
        for (std::int64_t k = -100; k < 150; ++k) {
            const std::int64_t at = onsetSample + k;
            if (at < 0 || at >= length) continue;
            const double t = static_cast<double>(k) / samplesPerSecond;
            millivolts[0][static_cast<std::size_t>(at)] +=
                stmeasure::testing::beatMillivolts(lead0, t);
            millivolts[1][static_cast<std::size_t>(at)] +=
                stmeasure::testing::beatMillivolts(lead1, t);
        }
        const std::int64_t annotation =
            onsetSample + 2;  // near the onset, as in the European ST-T Database
        record::Annotation beat;
        beat.sample = annotation;
        beat.code =
            ectopic ? record::annotationCode::ventricularPremature : record::annotationCode::normal;
        annotations.push_back(beat);
        const std::int64_t j = onsetSample + std::lround(lead0.qrsSeconds * samplesPerSecond);
        truth[annotation] = TrueBeat{annotation, onsetSample, j,
                                     stmeasure::testing::trueDeviation(lead0, 0.08), !ectopic};
    }
    // Breathing wander, noise, and a burst of noise over one beat's QRS.
    for (std::size_t signal = 0; signal < 2; ++signal)
        for (std::size_t i = 0; i < millivolts[signal].size(); ++i) {
            const double t = static_cast<double>(i) / samplesPerSecond;
            millivolts[signal][i] += wanderMillivolts(t) + noise(random);
        }
    const std::int64_t burst = annotations[noisyBeat].sample;
    std::uniform_real_distribution<double> spikes(-1.5, 1.5);
    for (std::int64_t at = burst - 10; at < burst + 25; ++at)
        millivolts[0][static_cast<std::size_t>(at)] += spikes(random);

    record::RecordHeader header;
    header.recordName = "fix";
    header.samplingFrequency = samplesPerSecond;
    for (const char* description : {"MLII", "V5"}) {
        record::SignalSpec signal;
        signal.fileName = "fix.dat";
        signal.format = 16;
        signal.adcGain = adcPerMillivolt;
        signal.adcResolution = 16;
        signal.description = description;
        header.signals.push_back(signal);
    }
    std::vector<std::vector<int>> samples(2);
    for (std::size_t signal = 0; signal < 2; ++signal)
        for (double value : millivolts[signal])
            samples[signal].push_back(static_cast<int>(std::lround(value * adcPerMillivolt)));
    record::setSampleSummaries(header, samples);
    EXPECT_TRUE(record::writeRecord(folder.string(), header, samples));
    const auto bytes = record::encodeAnnotations(annotations, "fix.atr");
    EXPECT_TRUE(bytes) << bytes.error;
    testsupport::writeFile(folder / "fix.atr", *bytes);
    return truth;
}

// A beat's place as a beat file gives it: on stana's clock, 360 a second.
std::string onBeatClock(std::int64_t sample) {
    return std::to_string(std::llround(static_cast<double>(sample) * 360.0 / samplesPerSecond));
}

using stlog::testing::CsvRow;
using stlog::testing::readCsv;

std::vector<record::StEpisode> episodesIn(const std::filesystem::path& file, int signal) {
    const auto annotations = record::parseAnnotations(testsupport::readFile(file), file.string());
    EXPECT_TRUE(annotations) << annotations.error;
    return annotations ? record::stEpisodesOfSignal(*annotations, signal, 50000)
                       : std::vector<record::StEpisode>{};
}

class AdaptiveProgramTest : public ::testing::Test {
protected:
    void SetUp() override { truth_ = writeFixture(dir_.path()); }

    testsupport::ShellResult stlog(const std::string& arguments) {
        return runShell("WFDB=. " + shellQuote(STLOG_PATH) + " " + arguments, dir_.path());
    }

    testsupport::TempDir dir_;
    std::map<std::int64_t, TrueBeat> truth_;
};

TEST_F(AdaptiveProgramTest, MeasuresEveryBeatAgainstTheTruth) {
    const auto run = stlog("--method adaptive -r fix -a atr --csv log.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string csv = testsupport::readFile(dir_ / "log.csv");
    EXPECT_EQ(
        csv.substr(0, csv.find('\n')),
        "beat,beat_sample,type,average,averaged_beats,fiducial_sample,isoelectric_first,"
        "isoelectric_end,onset_sample,j_sample,st_sample,isoelectric_mV,j_mV,st_mV,baseline_mV,"
        "deviation_mV,relative_mV,heart_rate_bpm,episode");
    const std::vector<CsvRow> rows = readCsv(csv);
    ASSERT_EQ(rows.size(), truth_.size());

    std::size_t checked = 0;
    double squares = 0;
    double firstReference = 0;
    for (const CsvRow& row : rows) {
        const TrueBeat& beat = truth_.at(std::stoll(row.at("beat_sample")));
        SCOPED_TRACE("beat at sample " + row.at("beat_sample"));
        const std::size_t index = static_cast<std::size_t>(std::stoll(row.at("beat")) - 1);
        if (index == ectopicBeat) {
            EXPECT_EQ(row.at("type"), "V");
            EXPECT_EQ(row.at("average"), "not-normal");
        } else if (index == noisyBeat) {
            EXPECT_EQ(row.at("type"), "N");
            EXPECT_EQ(row.at("average"), "outlier");
        }
        const double seconds = static_cast<double>(beat.annotation) / samplesPerSecond;
        const bool nearAChange =
            std::fabs(seconds - episodeFrom) < 8 || std::fabs(seconds - episodeTo) < 8;
        if (!beat.normal || index == noisyBeat || nearAChange || seconds < 5) continue;
        EXPECT_EQ(row.at("average"), "entered");
        EXPECT_NEAR(std::stoll(row.at("onset_sample")), beat.onset, 2);  // 8 ms
        EXPECT_NEAR(std::stoll(row.at("j_sample")), beat.j, 2);
        EXPECT_EQ(std::stoll(row.at("st_sample")) - std::stoll(row.at("j_sample")),
                  20);  // 80 ms at 75/min
        const double error = std::stod(row.at("deviation_mV")) - beat.deviation80;
        EXPECT_LT(std::fabs(error), 0.02);
        squares += error * error;
        // The reference level: the first 30 s, where the ST at J + 80 ms lies 0.08 mV up.
        const double reference =
            std::stod(row.at("deviation_mV")) - std::stod(row.at("relative_mV"));
        EXPECT_NEAR(reference, 0.08, 0.01);
        if (checked > 0) {
            EXPECT_NEAR(reference, firstReference, 1e-12);
        }
        firstReference = reference;
        EXPECT_NEAR(std::stod(row.at("heart_rate_bpm")), 60 / rrSeconds, 0.5);
        EXPECT_EQ(row.at("episode"), seconds >= episodeFrom && seconds < episodeTo ? "1" : "");
        ++checked;
    }
    EXPECT_GT(checked, 180u);
    // Breathing wander of 0.1 mV and noise of 5 uV: within 8 uV as a root mean square.
    EXPECT_LT(std::sqrt(squares / static_cast<double>(checked)), 0.008);
}

TEST_F(AdaptiveProgramTest, WritesTheEpisodesAndAnEmptyFileForALeadWithout) {
    const auto lead0 =
        stlog("--method adaptive -r fix -a atr --episodes ep0 --csv /dev/null --svg lead0.svg");
    ASSERT_EQ(lead0.status, 0) << lead0.err;
    // The picture shades the same episode.
    const std::string svg = testsupport::readFile(dir_ / "lead0.svg");
    const auto count = [&svg](const std::string& text) {
        std::size_t found = 0;
        for (auto at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("<rect class=\"episode depression\""), 1u);
    EXPECT_EQ(count("<rect class=\"episode elevation\""), 0u);
    EXPECT_EQ(count("ST episodes (shaded): 0 elevations, 1 depression"), 1u);
    const std::vector<record::StEpisode> found = episodesIn(dir_ / "fix.ep0", 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].direction, record::StDirection::depression);
    EXPECT_NEAR(static_cast<double>(found[0].onsetSample) / samplesPerSecond, episodeFrom, 3);
    EXPECT_NEAR(static_cast<double>(found[0].endSample) / samplesPerSecond, episodeTo, 3);
    ASSERT_TRUE(found[0].extremeSample);
    double deepest = 0;
    for (const auto& [sample, beat] : truth_) deepest = std::min(deepest, beat.deviation80 - 0.08);
    EXPECT_NEAR(found[0].extremeMicrovolts, 1000 * deepest, 15);

    // Lead 1 by its description: no episode, and so only the end word.
    const auto lead1 =
        stlog("--method adaptive -r fix -a atr -s V5 --episodes ep1 --csv /dev/null");
    ASSERT_EQ(lead1.status, 0) << lead1.err;
    EXPECT_EQ(testsupport::readFile(dir_ / "fix.ep1"), std::string("\0\0", 2));
}

TEST_F(AdaptiveProgramTest, ChoosesTheLeadForBothMethods) {
    for (const std::string method : {"--method adaptive", "-u 0.1 -o 0.1 --hr 75"}) {
        SCOPED_TRACE(method);
        const auto byNumber = stlog(method + " -r fix -a atr -s 1");
        const auto byName = stlog(method + " -r fix -a atr -s V5");
        const auto lead0 = stlog(method + " -r fix -a atr");
        ASSERT_EQ(byNumber.status, 0) << byNumber.err;
        EXPECT_EQ(byNumber.out, byName.out);
        EXPECT_NE(byNumber.out, lead0.out);
        EXPECT_EQ(lead0.out, stlog(method + " -r fix -a atr -s 0").out);
    }
    const auto missing = stlog("--method adaptive -r fix -a atr -s 2");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "stlog: fix.hea: record fix has no signal \"2\"\n");
}

TEST_F(AdaptiveProgramTest, TakesTheBeatsAndTheirTypesFromABeatFileToo) {
    // Six numbers a beat as beatfile writes them: number, isoline, sample,
    // RR, annotation code, R amplitude; the code gives the type.
    std::string beats;
    std::int64_t number = 0;
    for (const auto& [sample, beat] : truth_)
        beats += std::to_string(++number) + " 0 " + onBeatClock(sample) + " 0 " +
                 (beat.normal ? "1" : "5") + " 1\n";
    testsupport::writeFile(dir_ / "fix.qrs", beats);
    const auto fromFile = stlog("--method adaptive -r fix -q fix.qrs");
    const auto fromAnnotations = stlog("--method adaptive -r fix -a atr");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, fromAnnotations.out);
}

// A run that measured next to nothing must say so: with no episode in its
// file, it would otherwise read as a record without ST change.
TEST_F(AdaptiveProgramTest, WarnsWhenTheNormalBeatsCountForNoEpisode) {
    const auto measured = stlog("--method adaptive -r fix -a atr --csv /dev/null");
    ASSERT_EQ(measured.status, 0);
    EXPECT_EQ(measured.err, "");

    // The beats as the beat file's lines, all normal or all ventricular; and a
    // record of nothing but noise under the normal ones.
    std::string normal;
    std::string ventricular;
    std::int64_t number = 0;
    for (const auto& [sample, beat] : truth_) {
        const std::string line = std::to_string(++number) + " 0 " + onBeatClock(sample);
        normal += line + " 0 1 1\n";
        ventricular += line + " 0 5 1\n";
    }
    testsupport::writeFile(dir_ / "normal.qrs", normal);
    testsupport::writeFile(dir_ / "ventricular.qrs", ventricular);
    const auto length = static_cast<std::size_t>(recordSeconds * samplesPerSecond);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noiseUnits(-300, 300);
    std::string noiseSamples;
    for (std::size_t i = 0; i < length; ++i) {
        const int value = noiseUnits(random);
        noiseSamples += static_cast<char>(value & 0xff);
        noiseSamples += static_cast<char>((value >> 8) & 0xff);
    }
    testsupport::writeFile(dir_ / "noise.dat", noiseSamples);
    testsupport::writeFile(dir_ / "noise.hea", "noise 1 250 " + std::to_string(length) +
                                                   "\nnoise.dat 16 1000 16 0 0 0 0 MLII\n");

    const auto noise = stlog("--method adaptive -r noise -q normal.qrs --csv /dev/null");
    ASSERT_EQ(noise.status, 0) << noise.err;
    EXPECT_EQ(noise.err.rfind("stlog: ", 0), 0u) << noise.err;
    EXPECT_NE(noise.err.find(" of " + std::to_string(truth_.size()) +
                             " normal beats on signal 0 (MLII) count for no ST episode: "),
              std::string::npos)
        << noise.err;

    const auto none = stlog("--method adaptive -r fix -q ventricular.qrs -s V5 --csv /dev/null");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.err, "stlog: none of the " + std::to_string(truth_.size()) +
                            " beats is of a type that builds the average beat (N, L, R, B, e, j, "
                            "n): nothing was measured on signal 1 (V5)\n");
}

// Averaging the latest beats and deciding episodes as time goes on mean
// nothing for beats out of order: refused, before any output is written.
TEST_F(AdaptiveProgramTest, RefusesBeatsOutOfTimeOrderAndWritesNothing) {
    std::string beats;
    std::int64_t number = 0;
    std::vector<std::int64_t> samples;
    for (const auto& [sample, beat] : truth_) samples.push_back(sample);
    std::swap(samples[40], samples[41]);
    for (std::int64_t sample : samples)
        beats += std::to_string(++number) + " 0 " + onBeatClock(sample) + " 0 1 1\n";
    testsupport::writeFile(dir_ / "swapped.qrs", beats);
    const auto run = stlog("--method adaptive -r fix -q swapped.qrs --csv log.csv --episodes ep");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "stlog: swapped.qrs: beat 42 (sample " + std::to_string(samples[41]) +
                           ") lies before beat 41 (sample " + std::to_string(samples[40]) +
                           "): --method adaptive needs the beats in time order\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "log.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "fix.ep"));
    // The default method measures each beat on its own, in any order.
    EXPECT_EQ(stlog("-r fix -q swapped.qrs -u 0.1 -o 0.1 --hr 75 --csv /dev/null").status, 0);
}

// For reading by eye: the levels in whole uV (columns named so), the heart
// rate in whole beats a minute; everything else as the exact log has it.
TEST_F(AdaptiveProgramTest, RoundedLogHasWholeMicrovoltsAndBeatsAMinute) {
    const auto exact = stlog("--method adaptive -r fix -a atr -s 0,1");
    const auto rounded = stlog("--method adaptive -r fix -a atr -s 0,1 --round");
    ASSERT_EQ(rounded.status, 0) << rounded.err;
    const std::vector<CsvRow> exactRows = readCsv(exact.out);
    const std::vector<CsvRow> roundedRows = readCsv(rounded.out);
    ASSERT_EQ(roundedRows.size(), exactRows.size());
    EXPECT_EQ(rounded.out.substr(0, rounded.out.find('\n')),
              "beat,signal,beat_sample,type,average,averaged_beats,fiducial_sample,"
              "isoelectric_first,isoelectric_end,onset_sample,j_sample,st_sample,isoelectric_uV,"
              "j_uV,st_uV,baseline_uV,deviation_uV,relative_uV,heart_rate_bpm,episode");
    std::size_t measured = 0;
    for (std::size_t i = 0; i < exactRows.size(); ++i) {
        const CsvRow& e = exactRows[i];
        const CsvRow& r = roundedRows[i];
        for (const char* same : {"beat", "signal", "j_sample", "st_sample", "episode"})
            EXPECT_EQ(r.at(same), e.at(same));
        if (e.at("deviation_mV").empty()) continue;
        ++measured;
        for (const char* level : {"isoelectric", "j", "st", "deviation", "relative"})
            EXPECT_EQ(std::stoll(r.at(std::string(level) + "_uV")),
                      std::llround(std::stod(e.at(std::string(level) + "_mV")) * 1000))
                << level;
        if (!e.at("heart_rate_bpm").empty()) {
            EXPECT_EQ(std::stoll(r.at("heart_rate_bpm")),
                      std::llround(std::stod(e.at("heart_rate_bpm"))));
        }
    }
    EXPECT_GT(measured, 300u);
}

// A position no record's sample can have is refused by its entry, as an
// out-of-order one is: measured, it would overflow the method's arithmetic.
TEST_F(AdaptiveProgramTest, RefusesBeatsBeyondAnyRecordAndWritesNothing) {
    struct Beyond {
        const char* position;  // as the beat file holds it
        const char* reported;  // as the message gives it: the single-precision value read
    };
    const Beyond cases[] = {
        {"1e38", "100000000000000000000000000000000000000"},
        {"1e19", "10000000000000000000"},
        {"-1e19", "-10000000000000000000"},
        {"2e18", "2000000000000000000"},
    };
    for (const Beyond& beyond : cases) {
        SCOPED_TRACE(beyond.position);
        std::string beats;
        std::int64_t number = 0;
        for (const auto& [sample, beat] : truth_) {
            ++number;
            beats += std::to_string(number) + " 0 " +
                     (number == 41 ? std::string(beyond.position) : onBeatClock(sample)) +
                     " 0 1 1\n";
        }
        testsupport::writeFile(dir_ / "far.qrs", beats);
        const auto run = stlog("--method adaptive -r fix -q far.qrs --csv log.csv --episodes ep");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("stlog: far.qrs: beat 41 (sample ") + beyond.reported +
                               ") lies beyond the samples of any record (at most "
                               "1152921504606846976 either side of the start)\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "log.csv"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "fix.ep"));
    }
}

// Each strip's caption gives the figures of its beat's line in the log: the
// relative deviation that decided, the deviation as measured and the type;
// the reference level drawn is the one the log's two deviations differ by.
TEST_F(AdaptiveProgramTest, StripsShowTheReferenceLevelAndTheLogsTwoDeviations) {
    const auto run = stlog("--method adaptive -r fix -a atr --csv log.csv --svg lead0.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, CsvRow> byBeat;
    for (const CsvRow& row : readCsv(testsupport::readFile(dir_ / "log.csv")))
        byBeat[row.at("beat")] = row;
    const stlogtest::XmlDocument svg =
        stlogtest::readXml(testsupport::readFile(dir_ / "lead0.svg"));
    ASSERT_EQ(svg.error, "");
    const auto captions = stlogtest::withClasses(svg, "text", {"caption"});
    const auto strips = stlogtest::withClasses(svg, "g", {"strip"});
    ASSERT_GT(strips.size(), 3u);  // the depression's
    ASSERT_EQ(captions.size(), 3 * strips.size());
    EXPECT_EQ(stlogtest::withClasses(svg, "line", {"reference-level"}).size(),
              strips.size() + 1);  // and the key's
    const auto millimetres = [](double millivolts) {
        const double mm = millivolts * 10;
        std::ostringstream text;
        text.precision(2);
        text << std::fixed << mm;
        std::string figure = text.str();
        while (figure.back() == '0') figure.pop_back();
        if (figure.back() == '.') figure.pop_back();
        return (mm > 0 ? "+" : "") + figure + " mm";
    };
    double reference = 0;
    for (std::size_t i = 0; i < captions.size(); i += 3) {
        const std::string& place = captions[i].text;  // "0:01:05.2, beat 82 (N)"
        SCOPED_TRACE(place);
        const auto beatAt = place.find("beat ");
        ASSERT_NE(beatAt, std::string::npos);
        const std::string number =
            place.substr(beatAt + 5, place.find(' ', beatAt + 5) - beatAt - 5);
        const CsvRow& row = byBeat.at(number);
        EXPECT_EQ(place.substr(place.find('(')), "(" + row.at("type") + ")");
        EXPECT_EQ(captions[i + 1].text,
                  "depression: relative " + millimetres(std::stod(row.at("relative_mV"))));
        EXPECT_EQ(captions[i + 2].text,
                  "deviation " + millimetres(std::stod(row.at("deviation_mV"))));
        reference = std::stod(row.at("deviation_mV")) - std::stod(row.at("relative_mV"));
    }
    // The reference level of the first 30 s, about 0.08 mV: 0.8 mm above the isoline.
    EXPECT_NEAR(reference, 0.08, 0.01);
    std::string key;
    for (const auto& element : svg.elements)
        if (element.text.rfind("the reference level, ", 0) == 0) key = element.text;
    EXPECT_EQ(key, "the reference level, " + millimetres(reference) + " from the isoline");
}

// A reference annotator's episodes of two signals in one file: each trend
// panel shows its own signal's beneath the method's, numbered and timed.
TEST_F(AdaptiveProgramTest, EachSignalsPanelShowsItsReferenceEpisodesBeneathItsOwn) {
    const auto at = [](double seconds) {
        return static_cast<std::int64_t>(std::lround(seconds * samplesPerSecond));
    };
    std::vector<record::StEpisode> reference(2);
    reference[0] = {0, record::StDirection::depression, at(60), at(130), at(95), -200};
    reference[1] = {1, record::StDirection::elevation, at(20), at(40), at(30), 150};
    const auto bytes =
        record::encodeAnnotations(record::stEpisodeAnnotations(reference), "fix.ref");
    ASSERT_TRUE(bytes) << bytes.error;
    testsupport::writeFile(dir_ / "fix.ref", *bytes);

    const auto run = stlog(
        "--method adaptive -r fix -a atr -s 0,1 --reference-episodes ref --csv log.csv --svg "
        "both.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = testsupport::readFile(dir_ / "both.svg");
    ASSERT_EQ(stlogtest::readXml(svg).error, "");
    const auto count = [&svg](const std::string& text, std::size_t from, std::size_t to) {
        std::size_t found = 0;
        for (auto at = svg.find(text, from); at < to; at = svg.find(text, at + 1)) ++found;
        return found;
    };
    const std::size_t secondPanel = svg.find("signal 1 (V5)");
    const std::size_t strips = svg.find("strips-panel");
    ASSERT_LT(secondPanel, strips);
    const std::string lead0 = ">1: depression 0:01:00 to 0:02:10, extreme -2 mm at 0:01:35<";
    const std::string lead1 = ">1: elevation 0:00:20 to 0:00:40, extreme +1.5 mm at 0:00:30<";
    EXPECT_EQ(count(lead0, 0, secondPanel), 1u);
    EXPECT_EQ(count(lead0, secondPanel, strips), 0u);
    EXPECT_EQ(count(lead1, 0, secondPanel), 0u);
    EXPECT_EQ(count(lead1, secondPanel, strips), 1u);
    EXPECT_EQ(count(">Reference episodes, fix.ref<", 0, secondPanel), 1u);
    EXPECT_EQ(count(">Reference episodes, fix.ref<", secondPanel, strips), 1u);
    // The method's own: lead 0's depression, numbered as in the log, and none on lead 1.
    EXPECT_EQ(count(">1: depression 0:0", 0, secondPanel), 2u);
    EXPECT_EQ(count(">No ST episode found.<", secondPanel, strips), 1u);
    std::size_t inEpisode = 0;
    for (const CsvRow& row : readCsv(testsupport::readFile(dir_ / "log.csv")))
        if (row.at("signal") == "0" && row.at("episode") != "") {
            EXPECT_EQ(row.at("episode"), "1");
            ++inEpisode;
        }
    EXPECT_GT(inEpisode, 50u);
    // A bar each in the lanes: lead 0's two, lead 1's reference one.
    EXPECT_EQ(count("<rect class=\"episode-bar depression\"", 0, secondPanel), 2u);
    EXPECT_EQ(count("<rect class=\"episode-bar elevation\"", secondPanel, strips), 1u);
    EXPECT_EQ(count("class=\"episode-bar", secondPanel, strips), 1u);
}

// A reference file that cannot be found stops the run before the log.
TEST_F(AdaptiveProgramTest, AMissingReferenceFileWritesNoLog) {
    const auto run = stlog(
        "--method adaptive -r fix -a atr --reference-episodes nope --csv log.csv --svg st.svg");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("stlog: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("fix.nope"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "st.svg"));
    const auto log = dir_ / "log.csv";
    EXPECT_TRUE(!std::filesystem::exists(log) || testsupport::readFile(log).empty());
}

// A record named with a folder has its episodes beside it, where stscore and
// every tool look for the annotation files of "sub/fix"; a folder that is not
// there is said, with the system's reason.
TEST_F(AdaptiveProgramTest, EpisodesOfARecordNamedWithAFolderGoBesideIt) {
    std::filesystem::create_directory(dir_ / "sub");
    for (const char* file : {"fix.hea", "fix.dat", "fix.atr"})
        std::filesystem::copy_file(dir_ / file, dir_ / "sub" / file);
    const auto run = stlog("--method adaptive -r sub/fix -a atr --csv /dev/null --episodes ep");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "sub" / "fix.ep"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "fix.ep"));
    EXPECT_FALSE(episodesIn(dir_ / "sub" / "fix.ep", 0).empty());

    // The record found through WFDB in db/other, its episodes' folder other/ not here.
    std::filesystem::create_directories(dir_ / "db" / "other");
    for (const char* file : {"fix.hea", "fix.dat", "fix.atr"})
        std::filesystem::copy_file(dir_ / file, dir_ / "db" / "other" / file);
    const auto missing =
        runShell("WFDB=db " + shellQuote(STLOG_PATH) +
                     " --method adaptive -r other/fix -a atr --csv /dev/null --episodes ep",
                 dir_.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "stlog: cannot create other/fix.ep: No such file or directory\n");
}

// Beats past the record's end cannot be measured: the default method's
// warning names them and the likely cause, once however many signals.
TEST_F(AdaptiveProgramTest, WarnsOnceOfBeatsPastTheRecordsEnd) {
    std::string beats;
    std::int64_t number = 0;
    for (const auto& [sample, beat] : truth_)
        beats += std::to_string(++number) + " 0 " + onBeatClock(sample) + " 0 1 1\n";
    const auto length = static_cast<std::int64_t>(recordSeconds * samplesPerSecond);
    // The last sample, one past it, and one far past it.
    for (std::int64_t sample : {length - 1, length, length + 2000})
        beats += std::to_string(++number) + " 0 " + onBeatClock(sample) + " 0 1 1\n";
    testsupport::writeFile(dir_ / "long.qrs", beats);
    const std::string warning = "stlog: 2 of " + std::to_string(number) +
                                " beats lie past the end of record fix (" + std::to_string(length) +
                                " samples) and are unmeasured; is long.qrs a beat file of another "
                                "record than fix?\n";
    for (const char* signals : {"0", "0,1"}) {
        SCOPED_TRACE(signals);
        const auto run = stlog(std::string("--method adaptive -r fix -q long.qrs -s ") + signals);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, warning);
        std::size_t unreadable = 0;
        for (const CsvRow& row : readCsv(run.out)) unreadable += row.at("average") == "unreadable";
        EXPECT_GE(unreadable, std::string(signals) == "0" ? 2u : 4u);
    }
    // Without beats past the end, no warning.
    EXPECT_EQ(stlog("--method adaptive -r fix -a atr -s 0,1 --csv /dev/null").err, "");
}

// A QRS of 60-100 ms is too few samples to find at such rates: refused with
// the rate and the bound, before anything is written; from the bound on, measured.
TEST_F(AdaptiveProgramTest, RefusesARecordTooSlowToFindAQrs) {
    struct Rate {
        const char* samplesPerSecond;
        bool refused;
    };
    const Rate rates[] = {{"1", true}, {"50", true}, {"99.5", true}, {"100", false}};
    for (const Rate& rate : rates) {
        SCOPED_TRACE(rate.samplesPerSecond);
        testsupport::writeFile(dir_ / "slow.hea", std::string("slow 2 ") + rate.samplesPerSecond +
                                                      " 50000\nfix.dat 16 1000 16 0 0 0 0 MLII\n"
                                                      "fix.dat 16 1000 16 0 0 0 0 V5\n");
        std::filesystem::copy_file(dir_ / "fix.atr", dir_ / "slow.atr",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(dir_ / "log.csv");
        const auto run = stlog("--method adaptive -r slow -a atr -s 0,1 --csv log.csv");
        if (!rate.refused) {
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("stlog: slow.hea: record slow has ") +
                               rate.samplesPerSecond +
                               " samples a second: --method adaptive needs at least 100 to find "
                               "the QRS complexes\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "log.csv"));
        // The default method reads samples at offsets, whatever the rate.
        EXPECT_EQ(stlog("-r slow -a atr -u 0.1 -o 0.1 --hr 75 --csv /dev/null").status, 0);
    }
}

TEST_F(AdaptiveProgramTest, RefusesCommandLinesThatMakeNoSense) {
    struct Refused {
        const char* arguments;
        const char* message;  // the whole of stderr; empty: any message
    };
    const Refused refused[] = {
        {"-r fix -a atr -u 0.1 -o 0.1 --hr 75 --episodes ep",
         "stlog: --episodes, --st-offset, --average, --reference and --fiducials need --method "
         "adaptive (stlog -h shows the options)\n"},
        {"-r fix -a atr -u 0.1 -o 0.1 --hr 75 -s 0,1",
         "stlog: several signals (-s 0,1) need --method adaptive (stlog -h shows the "
         "options)\n"},
        {"--method adaptive -r fix -a atr --fiducials fancy", ""},
        {"--method adaptive -r fix -a atr -s 0,0 --csv /dev/null",
         "stlog: -s 0,0: signal 0 is named twice (stlog -h shows the options)\n"},
        {"--method adaptive -r fix -a atr -s 0, --csv /dev/null",
         "stlog: -s 0,: an empty signal name (stlog -h shows the options)\n"},
        {"--method fancy -r fix -a atr", ""},
        {"--method adaptive -r fix -a atr --average 0", ""},
        {"--method adaptive -r fix -a atr -u -0.1 --csv /dev/null",
         "stlog: --elevation needs a threshold above 0 mV with --method adaptive (stlog -h "
         "shows the options)\n"},
        {"--method adaptive -r fix -a atr --depression 0 --csv /dev/null", ""},
        // Past the average beat, every beat's ST point: nothing would be measured.
        {"--method adaptive -r fix -a atr --st-offset 320.5 --csv /dev/null",
         "stlog: --st-offset: 320.5 ms puts the ST point past the average beat, which ends 320 "
         "ms after the QRS's fiducial point (at most 320 ms) (stlog -h shows the options)\n"},
        {"--method adaptive -r fix -a atr --st-offset 7.4e19 --csv /dev/null", ""},
        {"--method adaptive -r fix -a atr --st-offset 100000 --csv /dev/null", ""},
        // Beyond what a 16-bit signal at 1000 units a mV records, 65.536 mV.
        {"--method adaptive -r fix -a atr --reference 65.537 --csv log.csv --episodes ep",
         "stlog: --reference 65.537: a level beyond what signal 0 (MLII) can record (65.536 mV "
         "from its lowest to its highest value) (stlog -h shows the options)\n"},
        {"--method adaptive -r fix -a atr -s 0,1 --reference -3000000 --csv /dev/null", ""},
        {"--method adaptive -r fix -a atr --reference 1e20 --csv /dev/null", ""},
        {"--method adaptive -r fix -a atr --hr 1e308 --csv /dev/null",
         "stlog: --hr needs a heart rate from 20 to 300 a minute with --method adaptive (stlog "
         "-h "
         "shows the options)\n"},
        {"--method adaptive -r fix -a atr --hr 1e-308 --csv /dev/null", ""},
        {"--method adaptive -r fix -a atr --hr 19.9 --csv /dev/null", ""},
        {"--method adaptive -r fix -a atr --hr 300.1 --csv /dev/null", ""},

        {"-r fix -a atr -u 0.1 -o 0.1 --hr 75 --reference-episodes atr --svg st.svg",
         "stlog: --reference-episodes needs --method adaptive (stlog -h shows the options)\n"},
        {"--method adaptive -r fix -a atr --reference-episodes atr --csv /dev/null",
         "stlog: --reference-episodes is drawn in the picture: it needs --svg FILE (stlog -h "
         "shows the options)\n"},
        {"--method adaptive -r fix -a atr --svg st.svg --reference-episodes", ""},
    };
    for (const Refused& line : refused) {
        SCOPED_TRACE(line.arguments);
        const auto run = stlog(line.arguments);
        EXPECT_EQ(run.status, 1);
        if (*line.message != '\0') {
            EXPECT_EQ(run.err, line.message);
        } else {
            EXPECT_EQ(run.err.rfind("stlog: ", 0), 0u) << run.err;
        }
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir_ / "log.csv"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "fix.ep"));
    }
    // The bounds themselves are taken.
    for (const char* accepted :
         {"--st-offset 320", "--reference 65.536", "--reference -65.536", "--hr 20", "--hr 300"}) {
        SCOPED_TRACE(accepted);
        const auto run =
            stlog(std::string("--method adaptive -r fix -a atr --csv /dev/null ") + accepted);
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

}  // namespace
