// The level a record dwells at, against the plain median that long episodes
// draw away from it.
#include "stmeasure/referenceLevel.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace stmeasure {
namespace {

struct DwellCase {
    std::string name;
    std::vector<double> values;
    double width;
    double level;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const DwellCase& c, std::ostream* out) { *out << c.name; }

class DwellLevelTest : public ::testing::TestWithParam<DwellCase> {};

TEST_P(DwellLevelTest, FindsTheLevelMostBeatsLieAt) {
    EXPECT_DOUBLE_EQ(dwellLevel(GetParam().values, GetParam().width), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DwellLevelTest,
    ::testing::Values(DwellCase{"none", {}, 0.1, 0.0}, DwellCase{"one", {0.25}, 0.1, 0.25},
                      DwellCase{"oneBandIsItsMedian", {0.02, -0.01, 0.0, 0.03, 0.01}, 0.1, 0.01},
                      DwellCase{"evenCountTakesTheMiddlePair", {0.0, 0.02, 0.04, 0.06}, 0.1, 0.03},
                      // 40 % of the beats at 0.05, 60 % on an episode's ramp from -0.1 to -0.4
                      // (median -0.1): the level is 0.05.
                      DwellCase{"episodeLongerThanTheNormalStretch",
                                [] {
                                    std::vector<double> v(40, 0.05);
                                    for (int i = 0; i < 60; ++i) v.push_back(-0.1 - 0.005 * i);
                                    return v;
                                }(),
                                0.1, 0.05},
                      DwellCase{"ofEqualBandsTheLowest", {0.0, 0.0, 1.0, 1.0}, 0.1, 0.0}),
    [](const ::testing::TestParamInfo<DwellCase>& info) { return info.param.name; });

}  // namespace
}  // namespace stmeasure
