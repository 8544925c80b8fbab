// The ambulatory record read back from its files: the truth file against the
// written signal, the planted episodes against the truth, the beats' timing
// and widths, and the same bytes for the same seed whatever the block size.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ecgsynth/ambulatory/ambulatoryRecord.h"
#include "ecgsynth/randomSource.h"
#include "record/annotation.h"
#include "record/header.h"
#include "record/signalReader.h"
#include "record/stEpisodes.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

namespace ecgsynth::ambulatory {
namespace {

constexpr double adcStepMv = 1.0 / adcGainPerMv;

SynthOptions ambulatoryOptions(double minutes, double noiseMv, double wanderMv) {
    SynthOptions options;
    options.profile = Profile::ambulatory;
    options.lengthSamples = static_cast<std::int64_t>(minutes * 60 * samplesPerSecond);
    options.noiseMv = noiseMv;
    options.wanderMv = wanderMv;
    return options;
}

struct Truth {
    std::int64_t annotationSample;
    std::string type;
    int signal;
    std::int64_t rSample;
    std::int64_t jSample;
    double isoelectricMv;
    double st60Mv;
    double st80Mv;
    std::string event;
    double stChangeMv;
};

std::vector<Truth> readTruth(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line + "\n", truthHeaderLine);
    std::vector<Truth> truth;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Truth t;
        std::string field;
        std::getline(fields, field, ',');
        t.annotationSample = std::stoll(field);
        std::getline(fields, t.type, ',');
        std::getline(fields, field, ',');
        t.signal = std::stoi(field);
        std::getline(fields, field, ',');
        t.rSample = std::stoll(field);
        std::getline(fields, field, ',');
        t.jSample = std::stoll(field);
        std::getline(fields, field, ',');
        t.isoelectricMv = std::stod(field);
        std::getline(fields, field, ',');
        t.st60Mv = std::stod(field);
        std::getline(fields, field, ',');
        t.st80Mv = std::stod(field);
        std::getline(fields, t.event, ',');
        std::getline(fields, field, ',');
        t.stChangeMv = std::stod(field);
        truth.push_back(t);
    }
    return truth;
}

// A record written through writeRecord into a folder of its own, read back.
struct ReadBack {
    testsupport::TempDir folder;
    std::vector<std::vector<int>> adc;
    std::vector<Truth> truth;
    std::vector<record::Annotation> beats;
    std::vector<record::Annotation> episodeMarks;
    std::vector<record::Annotation> otherMarks;
    Written written;

    ReadBack(const SynthOptions& options, const Parts& parts = Parts{},
             std::int64_t blockSamples = defaultBlockSamples) {
        const auto made = writeRecord(folder.path().string(), options, blockSamples, parts);
        EXPECT_TRUE(made) << made.error;
        if (!made) {
            return;
        }
        written = *made;
        auto window =
            record::readDigital("100", {folder.path().string()}, {0, 1}, 0, options.lengthSamples);
        EXPECT_TRUE(window) << window.error;
        adc = window->samples;
        truth = readTruth(testsupport::readFile(folder / "100.truth.csv"));
        beats = *record::parseAnnotations(testsupport::readFile(folder / "100.atr"), "100.atr");
        episodeMarks =
            *record::parseAnnotations(testsupport::readFile(folder / "100.ste"), "100.ste");
        otherMarks =
            *record::parseAnnotations(testsupport::readFile(folder / "100.stn"), "100.stn");
    }
    double mv(int signal, std::int64_t sample) const {
        return adc[static_cast<std::size_t>(signal)][static_cast<std::size_t>(sample)] * adcStepMv;
    }
};

// Noise, muscle and motion off, no wander: the written signal is the clean
// signal rounded, so the truth must hold to half a converter step.
TEST(AmbulatoryTruth, AgreesWithTheWrittenSignalToTheConverterStep) {
    const ReadBack record(ambulatoryOptions(6, 0.0, 0.0), Parts{false, false});
    ASSERT_EQ(record.truth.size(), 2 * record.beats.size());
    const double halfStep = adcStepMv / 2 + 1e-6;
    std::size_t kinkAtJ = 0;
    for (const Truth& t : record.truth) {
        SCOPED_TRACE("beat at " + std::to_string(t.annotationSample) + ", signal " +
                     std::to_string(t.signal));
        ASSERT_NEAR(record.mv(t.signal, t.jSample + 15) - t.isoelectricMv, t.st60Mv, halfStep);
        ASSERT_NEAR(record.mv(t.signal, t.jSample + 20) - t.isoelectricMv, t.st80Mv, halfStep);
        // The isoelectric level is the PR segment just before the QRS, which
        // starts within 20 ms of a normal beat's annotation and up to 40 ms
        // before an ectopic one's.
        const bool ectopic = t.type == "V";
        double nearest = 1e9;
        for (std::int64_t k = t.annotationSample - (ectopic ? 11 : 6);
             k <= t.annotationSample + (ectopic ? 1 : 6); ++k) {
            nearest = std::min(nearest, std::abs(record.mv(t.signal, k) - t.isoelectricMv));
        }
        ASSERT_LE(nearest, halfStep);
        // The R peak is the top of the QRS, which has begun 20 ms after the
        // annotation.
        ASSERT_LT(t.rSample, t.jSample);
        for (std::int64_t k = t.annotationSample + 5; k < t.jSample; ++k) {
            ASSERT_LE(record.mv(t.signal, k), record.mv(t.signal, t.rSample) + halfStep);
        }
        // The QRS ends at J: from there the ST segment runs straight (its
        // second differences stay within rounding and a gentle curve), while
        // the samples before J bend away from that line.
        const auto bend = [&](std::int64_t k) {
            return std::abs(record.mv(t.signal, k - 1) - 2 * record.mv(t.signal, k) +
                            record.mv(t.signal, k + 1));
        };
        for (std::int64_t k = t.jSample + 1; k <= t.jSample + 4; ++k) {
            ASSERT_LE(bend(k), 2 * adcStepMv + 0.006) << "sample J+" << (k - t.jSample);
        }
        const double line = 2 * record.mv(t.signal, t.jSample) - record.mv(t.signal, t.jSample + 2);
        if (std::abs(record.mv(t.signal, t.jSample - 2) - line) > 0.02) {
            ++kinkAtJ;
        }
    }
    EXPECT_GT(kinkAtJ, record.truth.size() * 9 / 10) << "the QRS should end visibly at J";
}

// With noise the truth holds on average; single samples scatter by the noise.
TEST(AmbulatoryTruth, HoldsWithinTheNoiseOnAFullRecord) {
    const double noiseMv = 0.02;
    const ReadBack record(ambulatoryOptions(10, noiseMv, 0.0), Parts{false, false});
    ASSERT_FALSE(record.truth.empty());
    std::vector<double> errors;
    double sum = 0;
    for (const Truth& t : record.truth) {
        const double error = record.mv(t.signal, t.jSample + 20) - t.isoelectricMv - t.st80Mv;
        errors.push_back(std::abs(error));
        sum += error;
    }
    std::sort(errors.begin(), errors.end());
    const double median = errors[errors.size() / 2];
    // Normal noise: the median distance is 0.67 standard deviations.
    EXPECT_NEAR(median, 0.674 * noiseMv, 0.25 * noiseMv);
    EXPECT_NEAR(sum / static_cast<double>(errors.size()), 0.0, 0.004);
}

// Wander is no part of the heart's ST deviation: the same seed with and
// without it plants the same deviations, while the isoelectric level moves.
TEST(AmbulatoryTruth, WanderMovesTheIsoelectricLevelButNotTheDeviations) {
    const ReadBack still(ambulatoryOptions(3, 0.0, 0.0), Parts{false, false});
    const ReadBack wandering(ambulatoryOptions(3, 0.0, defaultWanderMv), Parts{true, false});
    ASSERT_EQ(still.truth.size(), wandering.truth.size());
    ASSERT_FALSE(still.truth.empty());
    double largestLevelChange = 0;
    for (std::size_t i = 0; i < still.truth.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 2));
        ASSERT_EQ(still.truth[i].jSample, wandering.truth[i].jSample);
        ASSERT_EQ(still.truth[i].st60Mv, wandering.truth[i].st60Mv);
        ASSERT_EQ(still.truth[i].st80Mv, wandering.truth[i].st80Mv);
        largestLevelChange =
            std::max(largestLevelChange,
                     std::abs(still.truth[i].isoelectricMv - wandering.truth[i].isoelectricMv));
    }
    EXPECT_GT(largestLevelChange, 0.02);
}

// Each marked episode, read back from NAME.ste, against the truth file: the
// deviation from the lead's reference (its first 30 s) passes 0.05 mV at the
// onset, grows to the marked extreme and falls back by the end; the other
// lead stays at its reference. The ST changes that are not ischaemia, and the
// drift, are off: they would add to the episodes' own.
TEST(AmbulatoryEpisodes, RampInAndOutAsMarked) {
    SynthOptions options = ambulatoryOptions(40, 0.0, 0.0);
    options.heartRateBpm = 70;
    const ReadBack record(options, Parts{false, false, false, false});
    ASSERT_GE(record.written.episodes, 3u);
    for (std::size_t i = 1; i < record.episodeMarks.size(); ++i) {
        ASSERT_LE(record.episodeMarks[i - 1].sample, record.episodeMarks[i].sample)
            << "in time order";
    }
    for (const record::Annotation& mark : record.episodeMarks) {
        EXPECT_EQ(mark.code, record::annotationCode::stChange);
    }
    // The deviation at J+60 of the beat nearest a sample, less the reference.
    std::map<int, std::vector<const Truth*>> bySignal;
    for (const Truth& t : record.truth) {
        bySignal[t.signal].push_back(&t);
    }
    std::map<int, double> reference;
    for (auto& [signal, lines] : bySignal) {
        std::vector<double> first;
        for (const Truth* t : lines) {
            if (t->type == "N" && t->jSample < 30 * samplesPerSecond) {
                first.push_back(t->st60Mv);
            }
        }
        std::sort(first.begin(), first.end());
        reference[signal] = first[first.size() / 2];
    }
    const auto deviation = [&](int signal, std::int64_t sample) {
        const Truth* nearest = nullptr;
        for (const Truth* t : bySignal[signal]) {
            if (t->type == "N" &&
                (!nearest || std::abs(t->jSample - sample) < std::abs(nearest->jSample - sample))) {
                nearest = t;
            }
        }
        return nearest->st60Mv - reference[signal];
    };
    const double tolerance = 0.03;  // heart-rate changes move the T wave's start a little
    std::size_t seen = 0;
    for (int signal = 0; signal < 2; ++signal) {
        for (const record::StEpisode& episode :
             record::stEpisodesOfSignal(record.episodeMarks, signal,
                                        static_cast<std::int64_t>(record.adc[0].size()))) {
            SCOPED_TRACE("episode at " + std::to_string(episode.onsetSample) + " in signal " +
                         std::to_string(signal));
            ++seen;
            ASSERT_TRUE(episode.extremeSample.has_value());
            const double extreme = episode.extremeMicrovolts / 1000.0;
            const double sign = extreme < 0 ? -1.0 : 1.0;
            EXPECT_GE(std::abs(extreme), 0.1);
            EXPECT_GE(episode.endSample - episode.onsetSample, 30 * samplesPerSecond);
            EXPECT_NEAR(deviation(signal, *episode.extremeSample), extreme, tolerance);
            EXPECT_NEAR(deviation(signal, episode.onsetSample), 0.05 * sign, tolerance);
            EXPECT_NEAR(deviation(signal, episode.endSample), 0.05 * sign, tolerance);
            EXPECT_NEAR(deviation(1 - signal, *episode.extremeSample), 0.0, tolerance);
            // A ramp, not a step: halfway from onset to extreme the deviation
            // is between its values there.
            const std::int64_t halfway = (episode.onsetSample + *episode.extremeSample) / 2;
            const double middle = deviation(signal, halfway) * sign;
            EXPECT_GT(middle, 0.05 - tolerance);
            EXPECT_LT(middle, std::abs(extreme) + tolerance);
            // At least 30 s at 0.1 mV or more.
            std::int64_t above = 0;
            for (const Truth* t : bySignal[signal]) {
                if (t->jSample >= episode.onsetSample && t->jSample <= episode.endSample &&
                    (t->st60Mv - reference[signal]) * sign >= 0.1 - tolerance) {
                    above = std::max(above, t->jSample - episode.onsetSample);
                }
            }
            EXPECT_GE(above, 30 * samplesPerSecond);
        }
    }
    EXPECT_EQ(seen, record.written.episodes);
}

// The beats as real annotators mark them: near the QRS onset, tens of ms
// before the R peak; widths that vary between records and within one; a few
// wide ectopic beats.
TEST(AmbulatoryBeats, AnnotationsWidthsAndEctopicBeatsAsInHolterRecords) {
    std::vector<double> recordWidths;
    std::size_t ectopic = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SynthOptions options = ambulatoryOptions(10, defaultNoiseMv, defaultWanderMv);
        options.seed = seed;
        const AmbulatoryPlan plan = planRecord(options);
        double shortest = 1, longest = 0, total = 0;
        std::size_t normal = 0;
        for (std::size_t i = 0; i < plan.beats.size(); ++i) {
            const AmbulatoryBeat& beat = plan.beats[i];
            const double width =
                static_cast<double>(beat.jSample - beat.onsetSample) / samplesPerSecond;
            const double fromOnset =
                static_cast<double>(beat.annotationSample - beat.onsetSample) / samplesPerSecond;
            if (i > 0) {
                ASSERT_GT(beat.annotationSample, plan.beats[i - 1].annotationSample);
            }
            if (beat.ectopic) {
                ++ectopic;
                EXPECT_GE(width, 0.128);
                continue;
            }
            ++normal;
            ASSERT_GE(width, 0.068);
            ASSERT_LE(width, 0.122);
            ASSERT_GE(fromOnset, -0.022);
            ASSERT_LE(fromOnset, 0.014);
            shortest = std::min(shortest, width);
            longest = std::max(longest, width);
            total += width;
        }
        EXPECT_GT(longest - shortest, 0.003) << "the width varies within the record";
        recordWidths.push_back(total / static_cast<double>(normal));
    }
    const auto [narrowest, widest] = std::minmax_element(recordWidths.begin(), recordWidths.end());
    EXPECT_GT(*widest - *narrowest, 0.010) << "and between records";
    EXPECT_GT(ectopic, 0u);
}

std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = testsupport::readFile(entry.path());
    }
    return files;
}

// FNV-1a over the bytes: a short fingerprint to pin a file with.
std::uint64_t fingerprint(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

// What the written signal shows of one beat in one lead, from the samples
// alone: the ST level at J+60 ms, the R wave's height and the T wave's height
// above the end of the PR segment, the last two divided by the beat's
// breathing scale so that they compare from beat to beat.
struct Reading {
    double stMv;
    double rMv;
    double tMv;
};

Reading readBeat(const ReadBack& record, const AmbulatoryBeat& beat, int signal) {
    const double pr = record.mv(signal, beat.onsetSample - 1);
    double highest = pr;
    for (std::int64_t k = beat.onsetSample; k < beat.jSample; ++k) {
        highest = std::max(highest, record.mv(signal, k));
    }
    const std::int64_t tPeak =
        beat.onsetSample + std::llround(beat.tPeakSeconds * samplesPerSecond);
    return {record.mv(signal, beat.jSample + 15) - pr, (highest - pr) / beat.amplitudeScale,
            (record.mv(signal, tPeak) - pr) / beat.amplitudeScale};
}

// The last normal beat before seconds, and the normal beat nearest it.
const AmbulatoryBeat& beatBefore(const AmbulatoryPlan& plan, double seconds) {
    const AmbulatoryBeat* found = &plan.beats.front();
    for (const AmbulatoryBeat& beat : plan.beats) {
        if (static_cast<double>(beat.onsetSample) / samplesPerSecond >= seconds) {
            break;
        }
        if (!beat.ectopic) {
            found = &beat;
        }
    }
    return *found;
}

double plateauMiddle(const PlantedEpisode& course) {
    return course.startSeconds + course.rampInSeconds + course.plateauSeconds / 2;
}

// Noise, wander, artefacts and the drift off: each reading of a beat is its
// truth to two roundings of half a converter step, so a change between two
// beats holds to two steps; the atrial wave under the PR end moves with the
// breathing scale by up to 0.003 mV more.
constexpr double levelTolerance = 2 * adcStepMv + 0.003;

struct EventCase {
    EventKind kind;
    int signal;
    // Which readings the event changes: ST level, R height, T height.
    bool st, r, t;
};

// ctest lists a case by its event and lead, not by its bytes.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << eventWord(c.kind) << " on lead " << c.signal;
}

class AmbulatoryEventSeen : public ::testing::TestWithParam<EventCase> {};

// Each event, at its plateau against the beat before it began, in the written
// signal: the readings it changes change by what the plan drew, the others
// stay.
TEST_P(AmbulatoryEventSeen, AsPlannedInTheWrittenSignal) {
    const EventCase& c = GetParam();
    SynthOptions options = ambulatoryOptions(60, 0.0, 0.0);
    options.heartRateBpm = 70;
    options.seed = 4;  // two events of each kind or more
    // Each kind alone: the ischaemic episodes without the other changes, the
    // other changes without the episodes.
    options.plantEpisodes = c.kind == EventKind::ischaemic;
    const Parts parts{false, false, false, c.kind != EventKind::ischaemic};
    const ReadBack record(options, parts);
    const AmbulatoryPlan plan = planRecord(options, parts);
    std::size_t seen = 0;
    const auto check = [&](const PlantedEpisode& course, double stMv, double rShare, double tMv) {
        SCOPED_TRACE("event from " + std::to_string(course.startSeconds) + " s");
        const Reading before = readBeat(record, beatBefore(plan, course.startSeconds), c.signal);
        const Reading during = readBeat(record, beatBefore(plan, plateauMiddle(course)), c.signal);
        EXPECT_NEAR(during.stMv - before.stMv, c.st ? stMv : 0.0, levelTolerance);
        // The R wave's top falls within a sample of its centre: 1 % off.
        EXPECT_NEAR(during.rMv / before.rMv, 1.0 + (c.r ? rShare : 0.0), 0.015);
        EXPECT_NEAR(during.tMv - before.tMv, c.t ? tMv : 0.0, levelTolerance);
        ++seen;
    };
    for (const PlantedEpisode& episode : plan.episodes) {
        if (c.kind == EventKind::ischaemic) {
            check(episode, episode.signal == c.signal ? episode.extremeMv : 0.0, 0.0, 0.0);
        }
    }
    for (const OtherEvent& event : plan.otherEvents) {
        if (event.kind == c.kind) {
            const auto s = static_cast<std::size_t>(c.signal);
            check(event.course, event.stMv[s], event.qrsShare[s], event.tMv[s]);
        }
    }
    EXPECT_GE(seen, 2u) << "too few events of the kind to tell";
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndLead, AmbulatoryEventSeen,
                         ::testing::Values(EventCase{EventKind::ischaemic, 0, true, false, false},
                                           EventCase{EventKind::ischaemic, 1, true, false, false},
                                           EventCase{EventKind::rateRelated, 0, true, false, false},
                                           EventCase{EventKind::rateRelated, 1, true, false, false},
                                           EventCase{EventKind::axisShift, 0, true, true, false},
                                           EventCase{EventKind::axisShift, 1, true, true, false},
                                           EventCase{EventKind::tChange, 0, false, false, true},
                                           EventCase{EventKind::tChange, 1, false, false, true}),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             return std::string(eventWord(info.param.kind)) + "Lead" +
                                    std::to_string(info.param.signal);
                         });

// Where the truth says none, nothing moves: every normal beat whose truth
// names no event in a lead reads as the first such beat, the drift aside.
// And where it names an event, the plan has that event under way.
TEST(AmbulatoryEvents, NoneWhereTheTruthSaysNone) {
    SynthOptions options = ambulatoryOptions(60, 0.0, 0.0);
    options.heartRateBpm = 70;
    options.seed = 4;  // every kind of event
    const Parts parts{false, false, false, true};
    const ReadBack record(options, parts);
    const AmbulatoryPlan plan = planRecord(options, parts);
    ASSERT_EQ(record.truth.size(), 2 * plan.beats.size());
    std::size_t quiet = 0;
    std::map<std::string, std::size_t> named;
    for (int signal = 0; signal < 2; ++signal) {
        const Reading* first = nullptr;
        Reading firstReading{};
        for (std::size_t b = 0; b < plan.beats.size(); ++b) {
            const AmbulatoryBeat& beat = plan.beats[b];
            const Truth& t = record.truth[2 * b + static_cast<std::size_t>(signal)];
            ASSERT_EQ(t.signal, signal);
            ++named[t.event];
            if (beat.ectopic || t.event != "none") {
                continue;
            }
            SCOPED_TRACE("beat at " + std::to_string(beat.onsetSample));
            const Reading reading = readBeat(record, beat, signal);
            if (!first) {
                firstReading = reading;
                first = &firstReading;
                continue;
            }
            ++quiet;
            ASSERT_NEAR(reading.stMv, first->stMv, levelTolerance);
            ASSERT_NEAR(reading.rMv / first->rMv, 1.0, 0.015);
            ASSERT_NEAR(reading.tMv, first->tMv, levelTolerance);
            ASSERT_NEAR(t.stChangeMv, 0.0, 1e-6);
        }
    }
    EXPECT_GT(quiet, 1000u);
    for (const char* word : {"ischaemic", "rate", "axis", "t_wave"}) {
        EXPECT_GT(named[word], 0u) << word;
    }
    EXPECT_EQ(named.size(), 5u) << "and no other word";
}

// Each lead's drift, read in the written signal as the SD of its minute
// medians of the ST level: within what quiet leads of real records show.
TEST(AmbulatoryEvents, DriftOfTheMinuteMediansAsInRealLeads) {
    std::vector<double> sds;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SynthOptions options = ambulatoryOptions(30, 0.0, 0.0);
        options.seed = seed;
        options.plantEpisodes = false;
        const Parts parts{false, false, true, false};
        const ReadBack record(options, parts);
        const AmbulatoryPlan plan = planRecord(options, parts);
        for (int signal = 0; signal < 2; ++signal) {
            std::map<std::int64_t, std::vector<double>> minutes;
            for (const AmbulatoryBeat& beat : plan.beats) {
                if (!beat.ectopic) {
                    minutes[beat.onsetSample / (60 * 250)].push_back(
                        readBeat(record, beat, signal).stMv);
                }
            }
            std::vector<double> medians;
            for (auto& [minute, levels] : minutes) {
                std::sort(levels.begin(), levels.end());
                medians.push_back(levels[levels.size() / 2]);
            }
            double mean = 0, squares = 0;
            for (double m : medians) mean += m / static_cast<double>(medians.size());
            for (double m : medians) squares += (m - mean) * (m - mean);
            sds.push_back(std::sqrt(squares / static_cast<double>(medians.size() - 1)));
        }
    }
    const auto [least, most] = std::minmax_element(sds.begin(), sds.end());
    EXPECT_GE(*least, 0.0015);
    EXPECT_LE(*most, 0.025);
    EXPECT_GT(*most - *least, 0.004) << "the size is drawn per lead";
}

// The sizes the events are drawn to, over many seeds: some rate-related
// changes and axis steps pass the database's 0.1 mV, T changes are 0.2 to
// 0.5 mV, and the rate climbs by a quarter to 60 %.
TEST(AmbulatoryEvents, SizesOverManySeeds) {
    std::map<EventKind, std::size_t> count, beyond;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SynthOptions options = ambulatoryOptions(30, 0.0, 0.0);
        options.seed = seed;
        for (const OtherEvent& event : planRecord(options).otherEvents) {
            ++count[event.kind];
            for (int signal = 0; signal < 2; ++signal) {
                const auto s = static_cast<std::size_t>(signal);
                if (isStEpisode(event, signal)) {
                    ++beyond[event.kind];
                }
                if (event.kind == EventKind::tChange) {
                    EXPECT_GE(std::abs(event.tMv[s]), 0.2);
                    EXPECT_LE(std::abs(event.tMv[s]), 0.5);
                    EXPECT_EQ(event.stMv[s], 0.0);
                }
            }
            if (event.kind == EventKind::rateRelated) {
                EXPECT_GE(event.rateGain, 0.25);
                EXPECT_LE(event.rateGain, 0.6);
                EXPECT_GE(event.course.plateauSeconds, minEpisodeSeconds);
            }
            if (event.kind == EventKind::axisShift) {
                EXPECT_LE(event.course.rampInSeconds, 4.0) << "within a few beats";
            }
        }
    }
    for (EventKind kind : {EventKind::rateRelated, EventKind::axisShift, EventKind::tChange}) {
        EXPECT_GE(count[kind], 10u) << eventWord(kind);
    }
    EXPECT_GE(beyond[EventKind::rateRelated], 3u);
    EXPECT_GE(beyond[EventKind::axisShift], 5u);
    EXPECT_EQ(beyond[EventKind::tChange], 0u);
}

// NAME.stn: the rate-related changes and axis shifts that pass 0.1 mV, each
// lead's on its own, in the database's marks: where the truth's planted
// change passes 0.05 mV, at the plateau's middle, and back; pinned by bytes.
TEST(AmbulatoryEvents, TheStnFileMarksTheOtherStEpisodes) {
    SynthOptions options = ambulatoryOptions(60, 0.0, 0.0);
    options.plantEpisodes = false;
    const Parts parts{false, false, false, true};
    const ReadBack record(options, parts);
    const AmbulatoryPlan plan = planRecord(options, parts);
    std::size_t expected = 0;
    for (int signal = 0; signal < 2; ++signal) {
        std::vector<const OtherEvent*> events;
        for (const OtherEvent& event : plan.otherEvents) {
            if (isStEpisode(event, signal)) {
                events.push_back(&event);
            }
        }
        expected += events.size();
        const std::vector<record::StEpisode> marked =
            record::stEpisodesOfSignal(record.otherMarks, signal,
                                       static_cast<std::int64_t>(record.adc[0].size()));
        ASSERT_EQ(marked.size(), events.size()) << "signal " << signal;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            const record::StEpisode& episode = marked[i];
            const double stMv = events[i]->stMv[static_cast<std::size_t>(signal)];
            SCOPED_TRACE("episode at " + std::to_string(episode.onsetSample));
            EXPECT_EQ(episode.extremeMicrovolts, std::lround(stMv * 1000));
            ASSERT_TRUE(episode.extremeSample.has_value());
            EXPECT_EQ(*episode.extremeSample,
                      std::llround(plateauMiddle(events[i]->course) * samplesPerSecond));
            // The truth's planted change, beat by beat, passes 0.05 mV
            // between the beats either side of each mark.
            const double sign = stMv < 0 ? -1.0 : 1.0;
            for (const std::int64_t mark : {episode.onsetSample, episode.endSample}) {
                std::size_t next = 0;
                while (next < plan.beats.size() && plan.beats[next].onsetSample <= mark) ++next;
                ASSERT_TRUE(next > 0 && next < plan.beats.size());
                const auto change = [&](std::size_t b) {
                    return record.truth[2 * b + static_cast<std::size_t>(signal)].stChangeMv;
                };
                const double a = sign * change(next - 1) - episodeMarkMv;
                const double b = sign * change(next) - episodeMarkMv;
                EXPECT_LE(a * b, 1e-9) << "mark at " << mark;
            }
        }
    }
    EXPECT_GE(expected, 3u);
    EXPECT_EQ(record.written.otherEpisodes, expected);
    // As first written; a change here is a change of the record.
    EXPECT_EQ(fingerprint(testsupport::readFile(record.folder / "100.stn")), 0xf30ef76557c1c761u);
}

TEST(AmbulatoryBytes, QuickNormalNoiseHasUnitVarianceWithinItsBounds) {
    std::mt19937_64 generator = makeGenerator(5, RandomStream::noise);
    constexpr int draws = 200000;
    double sum = 0, squares = 0, largest = 0;
    for (int i = 0; i < draws; ++i) {
        const double x = quickNormal(generator);
        sum += x;
        squares += x * x;
        largest = std::max(largest, std::abs(x));
    }
    EXPECT_NEAR(sum / draws, 0.0, 0.01);
    EXPECT_NEAR(squares / draws, 1.0, 0.02);
    EXPECT_LE(largest, 3.47);
    EXPECT_GT(largest, 2.8);
}

TEST(AmbulatoryBytes, SameSeedSameBytesWhateverTheBlockSizeAndTheSeedChangesThem) {
    const SynthOptions options = ambulatoryOptions(3, 0.02, defaultWanderMv);
    const ReadBack whole(options, Parts{}, defaultBlockSamples);
    const ReadBack pieces(options, Parts{}, 1000);
    const ReadBack small(options, Parts{}, 7);
    const auto files = folderFiles(whole.folder.path());
    EXPECT_EQ(files.size(), 6u);
    EXPECT_EQ(files, folderFiles(pieces.folder.path()));
    EXPECT_EQ(files, folderFiles(small.folder.path()));
    // As first written: only + - * / and sqrt go into the samples, so this
    // holds on every platform; a change here is a change of the record.
    EXPECT_EQ(fingerprint(files.at("100.dat")), 0x794bf2928480d369u);
    EXPECT_EQ(fingerprint(files.at("100.truth.csv")), 0x2cccaf277e124467u);
    SynthOptions other = options;
    other.seed = 2;
    const ReadBack otherSeed(other);
    EXPECT_NE(files.at("100.dat"), folderFiles(otherSeed.folder.path()).at("100.dat"));
}

}  // namespace
}  // namespace ecgsynth::ambulatory
