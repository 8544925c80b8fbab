// The sampler command line, from the examples it is known by.
#include "program/sampler.h"

#include <gtest/gtest.h>

namespace {

using stana::PointKind;

// Each expected window is 0.003 s wide, as in 1.044 to 1.047. The heart rate moves the two points
// in opposite directions: from rate 0 to 64 J goes from 1.044 up to 1.046584, ST from 1.059 down
// to 1.05668. The last case fixes how a large time is written: 1805.6, without trailing zeros.
TEST(SamplerCommandLine, RecordSignalUnitsAndWindow) {
    const struct {
        const char* name;
        PointKind kind;
        double beatSample;
        double heartRate;
        const char* line;
    } cases[] = {
        {"J, HR 0", PointKind::J, 360, 0,
         "rdsamp -p -s 0 -r 100 -f 0:1.044 -t 0:1.047 >temp.txt"},
        {"ST, HR 0", PointKind::ST, 360, 0,
         "rdsamp -p -s 0 -r 100 -f 0:1.059 -t 0:1.062 >temp.txt"},
        {"J, HR 64", PointKind::J, 360, 64,
         "rdsamp -p -s 0 -r 100 -f 0:1.046584 -t 0:1.049584 >temp.txt"},
        {"ST, HR 64", PointKind::ST, 360, 64,
         "rdsamp -p -s 0 -r 100 -f 0:1.05668 -t 0:1.05968 >temp.txt"},
        {"J, beat 650000", PointKind::J, 650000, 0,
         "rdsamp -p -s 0 -r 100 -f 0:1805.6 -t 0:1805.603 >temp.txt"},
    };
    for (const auto& c : cases) {
        // Names the failing row in the test's message; the remaining rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stana::samplerCommandLine(c.kind, c.beatSample, c.heartRate), c.line);
    }
}

}  // namespace
