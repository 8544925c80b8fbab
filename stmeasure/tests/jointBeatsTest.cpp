// Where a beat measured on several signals lies: one place for all of them,
// from the signals that placed it on their averages, so that its onset and
// J are one instant on every signal; a lead lost in noise, which places a
// beat wherever its noise fits, moves no point of the others.
#include "stmeasure/adaptiveMethod.h"
#include "stmeasure/jointBeats.h"

#include "record/annotation.h"
#include "stmeasure/tests/syntheticBeat.h"
#include "stmeasure/tests/testRecord.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace stmeasure {
namespace {

// What a signal's average shows of its QRS.
enum class Qrs { clear, lostInNoise, flat };

struct Placing {
    AverageEntry entry;
    std::optional<std::int64_t> fiducial;
    Qrs qrs = Qrs::clear;
};

struct OriginCase {
    const char* name;
    std::vector<std::optional<Placing>> placings;  // a signal's, or none: not measured at this step
    std::optional<double> origin;
};

class BeatOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(BeatOrigin, IsTheMeanOfTheTrustedPlacingsLessEachSignalsOffset) {
    const OriginCase& origin = GetParam();
    // Signal 1's fiducial points lie 3 samples after signal 0's, signal 2's
    // 5 before (the medians of their differences over the latest beats).
    FiducialOffsets offsets(3, 4);
    for (int beat = 0; beat < 4; ++beat)
        offsets.note(
            {std::int64_t{100} * beat, std::int64_t{100} * beat + 3, std::int64_t{100} * beat - 5});
    std::vector<AdaptiveBeat> beats(origin.placings.size());
    std::vector<const AdaptiveBeat*> placings;
    for (std::size_t place = 0; place < beats.size(); ++place) {
        if (!origin.placings[place]) {
            placings.push_back(nullptr);
            continue;
        }
        const Placing& placing = *origin.placings[place];
        AdaptiveBeat& beat = beats[place];
        beat.entry = placing.entry;
        beat.fiducialSample = placing.fiducial;
        auto state = std::make_shared<AverageState>();
        state->geometry.steepest = placing.qrs == Qrs::clear  ? 40
                                   : placing.qrs == Qrs::flat ? 0
                                                              : 4;
        state->geometry.noise = placing.qrs == Qrs::flat ? 0 : 1;
        beat.measuredOn = state;
        placings.push_back(&beat);
    }
    EXPECT_EQ(beatOrigin(placings, offsets), origin.origin);
}

constexpr AverageEntry entered = AverageEntry::entered;
constexpr AverageEntry restarted = AverageEntry::restarted;
constexpr AverageEntry outlier = AverageEntry::outlier;
constexpr AverageEntry notNormal = AverageEntry::notNormal;

INSTANTIATE_TEST_SUITE_P(
    Cases, BeatOrigin,
    ::testing::Values(
        // Every signal's placing, less its offset, counts alike.
        OriginCase{"allEntered",
                   {Placing{entered, 1000}, Placing{entered, 1004}, Placing{restarted, 994}},
                   (1000.0 + 1001.0 + 999.0) / 3},
        // A beat unlike one signal's average was placed where it fits that
        // average best, however far that lies from its QRS: left out.
        OriginCase{"anOutlierLeftOut",
                   {Placing{entered, 1000}, Placing{outlier, 1017}, Placing{entered, 996}},
                   (1000.0 + 1001.0) / 2},
        // On a lead lost in noise a beat enters wherever the noise fits.
        OriginCase{"aLeadLostInNoiseLeftOut",
                   {Placing{entered, 1000}, Placing{entered, 1040, Qrs::lostInNoise}, std::nullopt},
                   1000.0},
        // A lead come off is flat: noise and QRS alike nothing.
        OriginCase{"aFlatLeadLeftOut",
                   {Placing{entered, 1000}, std::nullopt, Placing{entered, 900, Qrs::flat}},
                   1000.0},
        // An ectopic beat is placed on its own QRS on every signal.
        OriginCase{"noneEnteredAllCount",
                   {Placing{notNormal, 1000}, Placing{notNormal, 1009}, std::nullopt},
                   (1000.0 + 1006.0) / 2},
        // A signal that could not place it, or measured it at another step.
        OriginCase{"unplacedLeftOut",
                   {Placing{entered, std::nullopt}, std::nullopt, Placing{outlier, 990}},
                   995.0},
        OriginCase{"placedNowhere", {Placing{entered, std::nullopt}, std::nullopt}, std::nullopt}),
    [](const ::testing::TestParamInfo<OriginCase>& info) { return info.param.name; });

constexpr double samplesPerSecond = 250;

// Lead 0 clear beats; lead 1 a QRS of a twentieth of that under 0.3 mV of
// noise (a lead that barely sees the heart), or flat (a lead come off).
std::string writeRecordWithALostLead(const testsupport::TempDir& folder, bool flat,
                                     std::vector<AnnotatedBeat>& beats) {
    constexpr std::size_t beatCount = 120;
    constexpr double rrSeconds = 0.8;
    const auto length = static_cast<std::size_t>(
        std::lround((static_cast<double>(beatCount) + 1) * rrSeconds * samplesPerSecond));
    std::vector<std::vector<double>> millivolts(2, std::vector<double>(length, 0.0));
    std::mt19937 random(7);
    std::normal_distribution<double> quiet(0, 0.01);
    std::normal_distribution<double> loud(0, 0.3);
    for (std::size_t i = 0; i < beatCount; ++i) {
        const auto onset = static_cast<std::int64_t>(
            std::lround((0.5 + rrSeconds * static_cast<double>(i)) * samplesPerSecond));
        for (std::int64_t k = -75; k < 120; ++k) {
            const double v = testing::beatMillivolts(testing::BeatGeometry{},
                                                     static_cast<double>(k) / samplesPerSecond);
            millivolts[0][static_cast<std::size_t>(onset + k)] += v;
            if (!flat) millivolts[1][static_cast<std::size_t>(onset + k)] += v / 20;
        }
        beats.push_back(AnnotatedBeat{onset + 3, record::annotationCode::normal});
    }
    for (std::size_t s = 0; s < 2; ++s)
        for (double& value : millivolts[s])
            value += s == 0 ? quiet(random) : flat ? 0.2 : loud(random);
    testing::writeMillivoltRecord(folder.path().string(), "noisy", samplesPerSecond, millivolts);
    return folder.path().string();
}

// Lead 0's rows of the method over the record, with these signals and points.
std::vector<MeasuredBeat> leadZeroRows(const std::string& folder,
                                       const std::vector<AnnotatedBeat>& beats,
                                       const std::vector<int>& signals, FiducialRule fiducials) {
    record::SignalReader reader = testing::openTestRecord(folder, "noisy");
    MethodSettings settings;
    settings.signals = signals;
    settings.fiducials = fiducials;
    AdaptiveMethod method(settings, samplesPerSecond);
    std::vector<MeasuredBeat> rows;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        std::optional<AnnotatedBeat> next;
        if (i + 1 < beats.size()) next = beats[i + 1];
        EXPECT_TRUE(method.add(reader, beats[i], next, rows));
    }
    EXPECT_TRUE(method.finish(rows));
    std::vector<MeasuredBeat> leadZero;
    for (MeasuredBeat& row : rows)
        if (row.signal == 0) leadZero.push_back(std::move(row));
    return leadZero;
}

class JointPoints : public ::testing::TestWithParam<bool> {};

TEST_P(JointPoints, ALeadThatShowsNoQrsMovesNoPointOfTheOther) {
    testsupport::TempDir folder;
    std::vector<AnnotatedBeat> beats;
    const std::string made = writeRecordWithALostLead(folder, GetParam(), beats);
    const std::vector<MeasuredBeat> alone = leadZeroRows(made, beats, {0}, FiducialRule::perSignal);
    const std::vector<MeasuredBeat> joint = leadZeroRows(made, beats, {0, 1}, FiducialRule::joint);
    ASSERT_EQ(joint.size(), alone.size());
    std::size_t measured = 0;
    for (std::size_t i = 0; i < joint.size(); ++i) {
        SCOPED_TRACE("beat " + std::to_string(i));
        const std::optional<StMeasurement>& a = alone[i].measured.measurement;
        const std::optional<StMeasurement>& j = joint[i].measured.measurement;
        ASSERT_EQ(j.has_value(), a.has_value());
        if (!a) continue;
        ++measured;
        EXPECT_EQ(j->onsetSample, a->onsetSample);
        EXPECT_EQ(j->jSample, a->jSample);
        EXPECT_EQ(j->stSample, a->stSample);
    }
    EXPECT_GT(measured, 100u);
}

INSTANTIATE_TEST_SUITE_P(Leads, JointPoints, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "flat" : "lostInNoise";
                         });

}  // namespace
}  // namespace stmeasure
