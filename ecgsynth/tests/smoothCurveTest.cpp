// The smooth step that the waves' edges and the episodes' ramps are drawn with.
#include "ecgsynth/smoothCurve.h"

#include <gtest/gtest.h>

namespace {

TEST(SmoothStep, HoldsItsEndsAndRisesBetweenThemWithoutAKink) {
    const struct {
        double u;
        double step;
    } cases[] = {
        {-1.0, 0.0},         {0.0, 0.0}, {0.25, 0.103515625}, {0.5, 0.5},
        {0.75, 0.896484375}, {1.0, 1.0}, {2.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ecgsynth::smoothStep(c.u), c.step) << c.u;
    // Flat at both ends: a step of a millionth moves it by far less.
    constexpr double tiny = 1e-6;
    EXPECT_LT(ecgsynth::smoothStep(tiny), 1e-15);
    EXPECT_GT(ecgsynth::smoothStep(1.0 - tiny), 1.0 - 1e-15);
    for (double u = 0.0; u < 1.0; u += 1.0 / 64)
        EXPECT_LT(ecgsynth::smoothStep(u), ecgsynth::smoothStep(u + 1.0 / 64)) << u;
}

}  // namespace
