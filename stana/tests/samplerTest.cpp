// The sampler command line, from the examples it is known by.
#include "stana/sampler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using stana::PointKind;

TEST(SamplerCommandLine, RecordSignalUnitsAndWindow) {
    const struct {
        const char* name;
        PointKind kind;
        double beatSample;
        double heartRate;
        const char* line;
    } cases[] = {
        {"J, HR 0", PointKind::J, 360, 0, "rdsamp -p -s 0 -r 100 -f 0:1.044 -t 0:1.047 >temp.txt"},
        {"ST, HR 0", PointKind::ST, 360, 0,
         "rdsamp -p -s 0 -r 100 -f 0:1.059 -t 0:1.062 >temp.txt"},
        {"J, HR 64", PointKind::J, 360, 64,
         "rdsamp -p -s 0 -r 100 -f 0:1.046584 -t 0:1.049584 >temp.txt"},
        {"ST, HR 64", PointKind::ST, 360, 64,
         "rdsamp -p -s 0 -r 100 -f 0:1.05668 -t 0:1.05968 >temp.txt"},
        {"J, beat 650000", PointKind::J, 650000, 0,
         "rdsamp -p -s 0 -r 100 -f 0:1805.6 -t 0:1805.603 >temp.txt"},
        // The last windows before 10000 s keep their single-precision "%.7g" text.
        {"J, beat 3599000", PointKind::J, 3599000, 0,
         "rdsamp -p -s 0 -r 100 -f 0:9997.267 -t 0:9997.27 >temp.txt"},
        {"ST, beat 3599960, HR 64", PointKind::ST, 3599960, 64,
         "rdsamp -p -s 0 -r 100 -f 0:9999.945 -t 0:9999.948 >temp.txt"},
        // From 10000 s on the window is exact: "%.7g" of the rounded ends would give
        // 10000.04 to 10000.05, or even an empty window.
        {"J, beat 3600000", PointKind::J, 3600000, 0,
         "rdsamp -p -s 0 -r 100 -f 0:10000.044 -t 0:10000.047 >temp.txt"},
        {"ST, beat 3599999", PointKind::ST, 3599999, 0,
         "rdsamp -p -s 0 -r 100 -f 0:10000.056222222222 -t 0:10000.059222222222 >temp.txt"},
        {"J, 24 h, HR 75", PointKind::J, 31104000, 75,
         "rdsamp -p -s 0 -r 100 -f 0:86400.04720992083 -t 0:86400.05020992082 >temp.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stana::samplerCommandLine(c.kind, c.beatSample, c.heartRate), c.line);
    }
}

// Every window from 10000 s to a day's end reads back as the exact window, so
// the sampler selects the samples it means: at 360 samples per second 3 ms is
// about one sample, and no window is empty.
TEST(SamplerWindow, FromTenThousandSecondsOnReadsBackExactly) {
    for (double beatSample = 3600000; beatSample < 31104000; beatSample += 7919) {
        for (const double heartRate : {0.0, 60.0, 75.0, 142.0}) {
            for (const PointKind kind : {PointKind::J, PointKind::ST}) {
                const stana::SamplerWindow text = stana::samplerWindow(kind, beatSample, heartRate);
                const stana::ExactProbeWindow exact =
                    stana::exactProbeWindow(kind, beatSample, heartRate);
                ASSERT_EQ(std::strtod(text.fromTime.c_str() + 2, nullptr), exact.fromSeconds)
                    << text.fromTime;
                ASSERT_EQ(std::strtod(text.toTime.c_str() + 2, nullptr), exact.toSeconds)
                    << text.toTime;
                ASSERT_EQ(text.fromTime.find_first_of("eE"), std::string::npos) << text.fromTime;
            }
        }
    }
}

}  // namespace
