// Where a beat measured on several signals lies: one place for all of them,
// from the signals that placed it on their averages, so that its onset and
// J are one instant on every signal.
#include "stmeasure/jointBeats.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace stmeasure {
namespace {

struct Placing {
    AverageEntry entry;
    std::optional<std::int64_t> fiducial;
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
        beats[place].entry = origin.placings[place]->entry;
        beats[place].fiducialSample = origin.placings[place]->fiducial;
        placings.push_back(&beats[place]);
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

}  // namespace
}  // namespace stmeasure
