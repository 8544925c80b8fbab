// The meter at the edges of a record: probe windows that start at or past its
// end, and strips cut by its start and end.
#include "stlog/beatMeter.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace stlog {
namespace {

constexpr std::int64_t recordLength = 2160;  // 6 s at 360 Hz
constexpr int invalidSample = -32768;        // format 16's mark

// Sample n holds n % 100 units (a gain of 200 a millivolt); sample 1030 is invalid.
class BeatMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string bytes;
        for (std::int64_t n = 0; n < recordLength; ++n) {
            const auto word = static_cast<std::uint16_t>(n == 1030 ? invalidSample : n % 100);
            bytes += static_cast<char>(word & 0xff);
            bytes += static_cast<char>(word >> 8);
        }
        testsupport::writeFile(dir_ / "edge.hea",
                               "edge 1 360 2160\nedge.dat 16 200 16 0 0 0 0 ECG\n");
        testsupport::writeFile(dir_ / "edge.dat", bytes);
        auto opened = record::openRecord("edge", {dir_.path().string()});
        ASSERT_TRUE(opened) << opened.error;
        auto reader = record::SignalReader::open(*opened);
        ASSERT_TRUE(reader) << reader.error;
        reader_.emplace(std::move(*reader));
    }

    BeatLogRow measure(float beatSample) {
        stana::STAnaConfig settings;
        settings.uniesienie = 0.1;
        settings.obnizenie = 0.1;  // HR 0: J read 16 samples after the beat, ST 21 after it
        BeatMeter meter(*reader_, settings);
        BeatLogRow row = meter.measure(LoggedBeat{1, beatSample, 0});
        row.strip = meter.strip(row);
        return row;
    }

    testsupport::TempDir dir_;
    std::optional<record::SignalReader> reader_;
};

TEST_F(BeatMeterTest, PointsAtAndPastTheEndAreUnmeasured) {
    struct Case {
        const char* name;
        float beatSample;
        std::int64_t jSample;
        std::optional<double> jMillivolts;
        std::int64_t stSample;
        std::optional<double> stMillivolts;
    };
    const Case cases[] = {
        {"both inside", 2100, 2116, 0.08, 2121, 0.105},
        {"ST past the end", 2140, 2156, 0.28, 2161, std::nullopt},
        {"J at the end: rdsamp writes nothing", 2144, 2160, std::nullopt, 2165, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BeatLogRow row = measure(c.beatSample);
        EXPECT_EQ(row.j.sample, c.jSample);
        EXPECT_EQ(row.st.sample, c.stSample);
        EXPECT_EQ(row.j.millivolts.has_value(), c.jMillivolts.has_value());
        EXPECT_EQ(row.st.millivolts.has_value(), c.stMillivolts.has_value());
        // rdsamp's "%7.3f" read back in single precision.
        const auto asRead = [](double millivolts) {
            return static_cast<double>(static_cast<float>(millivolts));
        };
        if (c.jMillivolts) {
            EXPECT_EQ(row.j.millivolts.value_or(0), asRead(*c.jMillivolts));
        }
        if (c.stMillivolts) {
            EXPECT_EQ(row.st.millivolts.value_or(0), asRead(*c.stMillivolts));
        }
        EXPECT_EQ(row.verdict == Verdict::unmeasured, !c.jMillivolts || !c.stMillivolts);
    }
}

TEST_F(BeatMeterTest, StripsRunFrom200MsBeforeTo400MsAfterTheBeatWithinTheRecord) {
    struct Case {
        const char* name;
        float beatSample;
        std::int64_t firstSample;
        std::size_t samples;
    };
    const Case cases[] = {
        {"inside", 1000, 928, 217},
        {"cut by the start", 10, 0, 155},
        {"cut by the end", 2150, 2078, 82},
        {"past the end", 5000, 2160, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BeatLogRow row = measure(c.beatSample);
        ASSERT_TRUE(row.strip);
        EXPECT_EQ(row.strip->firstSample, c.firstSample);
        EXPECT_EQ(row.strip->millivolts.size(), c.samples);
    }
    const SignalStrip strip = *measure(1000).strip;
    EXPECT_EQ(strip.millivolts[0], 28 / 200.0);  // sample 928
    EXPECT_FALSE(strip.millivolts[1030 - 928].has_value());
}

}  // namespace
}  // namespace stlog

namespace stlog {
namespace {

// A record of 3 h 20 min, sparse on disk: zeros but where a test writes.
TEST(BeatMeterLongRecord, BeatsAfter10000SecondsAreMeasuredAtTheirOwnSamples) {
    constexpr std::int64_t length = 12000 * 360;
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "long.hea", "long 1 360 " + std::to_string(length) +
                                                 "\nlong.dat 16 200 16 0 0 0 0 ECG\n");
    testsupport::writeFile(dir / "long.dat", "");
    std::filesystem::resize_file(dir / "long.dat", static_cast<std::uintmax_t>(length) * 2);
    auto opened = record::openRecord("long", {dir.path().string()});
    ASSERT_TRUE(opened) << opened.error;
    auto reader = record::SignalReader::open(*opened);
    ASSERT_TRUE(reader) << reader.error;
    stana::STAnaConfig
        settings;  // HR 0: J 44 ms (sample 16) and ST 59 ms (sample 21) after the beat
    BeatMeter meter(*reader, settings);
    for (std::int64_t beat = 3600000; beat < 4300000; beat += 3571) {
        SCOPED_TRACE(beat);
        const BeatLogRow row = meter.measure(LoggedBeat{1, static_cast<float>(beat), 0});
        ASSERT_EQ(row.j.sample, beat + 16);
        ASSERT_EQ(row.st.sample, beat + 21);
        ASSERT_NE(row.verdict, Verdict::unmeasured);
    }
}

}  // namespace
}  // namespace stlog
