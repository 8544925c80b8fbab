// The reference level by each rule, with deviations chosen so that a window
// a beat too long or short, or a band of the wrong width, moves the level.
#include "stmeasure/referenceWindow.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>
#include <vector>

namespace stmeasure {
namespace {

constexpr double samplesPerSecond = 250;

std::int64_t sampleAt(double seconds) {
    return static_cast<std::int64_t>(seconds * samplesPerSecond);
}

// The first beat is not at sample 0, so that a window counted from the
// record's start and not from the first beat shows too.
constexpr double firstSeconds = 4;

// A beat a sample short of 30 s after the first one belongs to the window;
// the beat at 30 s does not, and with it the level is known. The median of
// {0, 0.2, 0.4} is 0.2: without the beat just inside it is 0.1, with the
// one at 30 s 0.3.
TEST(ReferenceWindowStart, TakesTheBeatsWithin30sOfTheFirst) {
    ReferenceWindow window({ReferenceRule::start, 0}, StThresholds{}, samplesPerSecond);
    window.note(sampleAt(firstSeconds), 0.0);
    window.note(sampleAt(firstSeconds + 28.5), 0.2);
    window.note(sampleAt(firstSeconds + 30) - 1, 0.4);
    EXPECT_FALSE(window.level());
    window.note(sampleAt(firstSeconds + 30), 1.0);
    ASSERT_TRUE(window.level());
    EXPECT_DOUBLE_EQ(*window.level(), 0.2);
    window.note(sampleAt(firstSeconds + 31), 5.0);
    EXPECT_DOUBLE_EQ(*window.level(), 0.2);
}

// A record shorter than the window: its level is known when the beats end.
TEST(ReferenceWindowStart, ARecordShorterThanTheWindowSettlesAtItsEnd) {
    ReferenceWindow window({ReferenceRule::start, 0}, StThresholds{}, samplesPerSecond);
    window.note(sampleAt(firstSeconds), 0.1);
    window.note(sampleAt(firstSeconds + 10), 0.3);
    EXPECT_FALSE(window.level());
    window.settle();
    ASSERT_TRUE(window.level());
    EXPECT_DOUBLE_EQ(*window.level(), 0.2);
}

TEST(ReferenceWindowGiven, IsKnownBeforeAnyBeatAndStays) {
    ReferenceWindow window({ReferenceRule::given, -0.37}, StThresholds{}, samplesPerSecond);
    ASSERT_TRUE(window.level());
    EXPECT_EQ(*window.level(), -0.37);
    window.note(sampleAt(firstSeconds), 0.5);
    window.settle();
    EXPECT_EQ(*window.level(), -0.37);
}

// The whole record's level: the densest band is as wide as the smaller
// threshold. Five beats gather within 0.04 mV at 0; eight spread 0.04 mV
// apart from 0.5 to 0.78, three of them within any 0.1 mV but all eight
// within 0.3 mV. So a band of 0.1 mV finds 0.02, one of 0.3 mV 0.64, and the
// plain median of all thirteen is 0.54.
struct DwellWidthCase {
    std::string name;
    StThresholds thresholds;
    double level;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const DwellWidthCase& c, std::ostream* out) { *out << c.name; }

class ReferenceWindowRecordTest : public ::testing::TestWithParam<DwellWidthCase> {};

TEST_P(ReferenceWindowRecordTest, TheBandIsAsWideAsTheSmallerThreshold) {
    ReferenceWindow window({ReferenceRule::wholeRecord, 0}, GetParam().thresholds,
                           samplesPerSecond);
    std::vector<double> deviations{0.5, 0.54, 0.58, 0.62, 0.66, 0.7, 0.74, 0.78};
    for (double gathered : {0.0, 0.01, 0.02, 0.03, 0.04}) deviations.push_back(gathered);
    double seconds = firstSeconds;
    for (double deviation : deviations) {
        // Far beyond 30 s: the whole record, not its start, makes the level.
        window.note(sampleAt(seconds), deviation);
        seconds += 20;
    }
    EXPECT_FALSE(window.level());
    window.settle();
    ASSERT_TRUE(window.level());
    EXPECT_DOUBLE_EQ(*window.level(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceWindowRecordTest,
                         ::testing::Values(DwellWidthCase{"smallerElevation", {0.1, 0.3}, 0.02},
                                           DwellWidthCase{"smallerDepression", {0.3, 0.1}, 0.02},
                                           DwellWidthCase{"bothWide", {0.3, 0.3}, 0.64}),
                         [](const ::testing::TestParamInfo<DwellWidthCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace stmeasure
