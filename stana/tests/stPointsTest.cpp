// The timing rules of the J and ST points. Expected values were worked out with
// Python's IEEE doubles, following the rules' order of operations, with the
// single-precision rounding done through struct.pack('f').
#include "numbers/generalNotation.h"
#include "stana/stPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using stana::PointKind;

// One beat with the results expected for it. The window ends are compared as command-line text,
// the position both as an exact double and as the report prints it.
struct PointCase {
    const char* name;
    PointKind kind;
    double beatSample;
    double heartRate;
    const char* windowFrom;  // "%.7g" of the single-precision end
    const char* windowTo;
    double position;  // exact double
    const char* printedPosition;
};

// Beat 360 lies at 1 s, so with heart rate 0 the J point is at 1 + 0.045 = 1.045 s and its window
// runs from 1 ms before it to 2 ms after it, 1.044 to 1.047. The ST point uses 0.06 s in the same
// way.
TEST(PointTiming, WindowsAndPositionsOfTheExamples) {
    const PointCase cases[] = {
        {"beat 360, HR 0, J", PointKind::J, 360, 0, "1.044", "1.047", 1.0449999999999999, "1.045"},
        {"beat 360, HR 0, ST", PointKind::ST, 360, 0, "1.059", "1.062", 1.0600000000000001, "1.06"},
        {"beat 360, HR 64, J", PointKind::J, 360, 64, "1.046584", "1.049584", 1.0475840000000001,
         "1.04758"},
        {"beat 360, HR 64, ST", PointKind::ST, 360, 64, "1.05668", "1.05968", 1.05768, "1.05768"},
        {"beat 650000, HR 0, J", PointKind::J, 650000, 0, "1805.6", "1805.603", 1805.6005555555557,
         "1805.6"},
        {"beat 650000, HR 0, ST", PointKind::ST, 650000, 0, "1805.615", "1805.618",
         1805.6155555555556, "1805.62"},
        {"beat 360, HR 70, J", PointKind::J, 360, 70, "1.046932", "1.049932", 1.047931537051543,
         "1.04793"},
        {"beat 360, HR 70, ST", PointKind::ST, 360, 70, "1.05749", "1.06049", 1.0584901865864031,
         "1.05849"},
        // Unrounded, the ends would be written 833.3996 and 833.4026.
        {"single precision shows in the window", PointKind::J, 300008, 0, "833.3995", "833.4025",
         833.40055555555557, "833.401"},
        // Dividing by 360 gives 1000.0849999999999, printed 1000.08.
        {"beat time multiplies by 1/360", PointKind::ST, 360009, 0, "1000.084", "1000.087",
         1000.085, "1000.09"},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const stana::ProbeWindow window = stana::probeWindow(c.kind, c.beatSample, c.heartRate);
        EXPECT_EQ(numbers::commandLineNumber(window.fromSeconds), c.windowFrom);
        EXPECT_EQ(numbers::commandLineNumber(window.toSeconds), c.windowTo);
        const double position = stana::pointPosition(c.kind, c.beatSample, c.heartRate);
        // The comparison is exact, without a tolerance, so a changed order of operations that
        // moves only the last bit fails here.
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(numbers::reportNumber(position), c.printedPosition);
    }
}

// The expected values fit 0.04 + 0.000948 * sqrt(HR) for J and 0.04 + 0.00221 * sqrt(HR) for ST:
// at 64 the root is 8, which gives 0.047584 and 0.05768.
TEST(PointTiming, OffsetsStretchWithTheSquareRootOfTheHeartRate) {
    EXPECT_EQ(stana::pointOffset(PointKind::J, 64), 0.047584000000000001);
    EXPECT_EQ(stana::pointOffset(PointKind::ST, 64), 0.057680000000000002);
    EXPECT_EQ(stana::pointOffset(PointKind::J, 70), 0.047931537051543037);
    EXPECT_EQ(stana::pointOffset(PointKind::ST, 70), 0.058490186586403072);
    EXPECT_EQ(numbers::reportNumber(stana::pointOffset(PointKind::J, 70)), "0.0479315");
    EXPECT_EQ(numbers::reportNumber(stana::pointOffset(PointKind::ST, 70)), "0.0584902");
}

// A negative rate has no real square root, and the resulting NaN must carry through the offset
// into both window ends and the position. It must not fall back to the fixed offsets of rate 0.
TEST(PointTiming, NegativeHeartRateGivesNotANumberEverywhere) {
    for (PointKind kind : {PointKind::J, PointKind::ST}) {
        SCOPED_TRACE(stana::pointName(kind));
        EXPECT_TRUE(std::isnan(stana::pointOffset(kind, -64)));
        const stana::ProbeWindow window = stana::probeWindow(kind, 360, -64);
        EXPECT_TRUE(std::isnan(window.fromSeconds));
        EXPECT_TRUE(std::isnan(window.toSeconds));
        EXPECT_TRUE(std::isnan(stana::pointPosition(kind, 360, -64)));
    }
}

// Comparisons such as greater than zero are false for NaN, so a branch chosen that way would take
// the fixed offset and give a plausible 1.045 here.
TEST(PointTiming, NotANumberHeartRateTakesTheStretchedBranch) {
    const double notANumber = std::nan("");
    EXPECT_TRUE(std::isnan(stana::pointPosition(PointKind::J, 360, notANumber)));
}

}  // namespace
