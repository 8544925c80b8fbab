// rdsamp's command line: what each option sets, and the usage errors.
#include "rdsamp/options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(Options, ReadsTheScreenersCommandLine) {
    const auto options =
        rdsamp::parseOptions({"-p", "-s", "0", "-r", "100", "-f", "0:1.044", "-t", "0:1.047"});
    ASSERT_TRUE(options) << options.error;
    EXPECT_EQ(options->recordName, "100");
    EXPECT_EQ(options->units, rdsamp::OutputUnits::physical);
    EXPECT_EQ(options->signals, (Args{"0"}));
    EXPECT_EQ(options->fromTime, "0:1.044");
    EXPECT_EQ(options->toTime, "0:1.047");
    EXPECT_FALSE(options->lengthInterval);
}

TEST(Options, SetsWhatEachOptionAsksFor) {
    const auto many =
        rdsamp::parseOptions({"-r", "data/100", "-s", "MLII", "1", "V5", "-P", "-l", "s10"});
    ASSERT_TRUE(many) << many.error;
    EXPECT_EQ(many->recordName, "data/100");
    EXPECT_EQ(many->signals, (Args{"MLII", "1", "V5"}));
    EXPECT_EQ(many->units, rdsamp::OutputUnits::physicalMoreDigits);
    EXPECT_EQ(many->lengthInterval, "s10");
    EXPECT_FALSE(many->fromTime);

    const auto plain = rdsamp::parseOptions({"-r", "x"});
    ASSERT_TRUE(plain) << plain.error;
    EXPECT_EQ(plain->units, rdsamp::OutputUnits::digital);
    EXPECT_TRUE(plain->signals.empty());
    EXPECT_FALSE(plain->highResolution);

    const auto high = rdsamp::parseOptions({"-H", "-r", "x", "-s", "0", "-H"});
    ASSERT_TRUE(high) << high.error;
    EXPECT_TRUE(high->highResolution);
    EXPECT_EQ(high->signals, (Args{"0"}));

    // Each option once: a second -s or -r, or a second of -p and -P, is a
    // mistake rather than a quiet change of what the first asked for.
    for (const auto& [args, message] : std::vector<std::pair<Args, std::string>>{
             {{"-r", "a", "-s", "1", "-s", "0"}, "-s given twice"},
             {{"-r", "a", "-r", "b"}, "-r given twice"},
             {{"-r", "a", "-P", "-p"}, "-p and -P exclude each other"},
             {{"-r", "a", "-pm", "-Pe"}, "-pm and -Pe exclude each other"}}) {
        const auto twice = rdsamp::parseOptions(args);
        ASSERT_FALSE(twice);
        EXPECT_EQ(twice.error, message);
    }
    const auto switchesAgain =
        rdsamp::parseOptions({"-r", "a", "-p", "-c", "-p", "-c", "-v", "-v"});
    ASSERT_TRUE(switchesAgain) << switchesAgain.error;
    EXPECT_EQ(switchesAgain->units, rdsamp::OutputUnits::physical);
    EXPECT_TRUE(switchesAgain->csv);

    const auto help = rdsamp::parseOptions({"-h", "-bogus"});
    ASSERT_TRUE(help) << help.error;
    EXPECT_TRUE(help->helpWanted);
}

// The letter after -p or -P chooses the time column, as in WFDB's sampler.
TEST(Options, ReadsTheSamplersTimeFormatsAndItsOtherOptions) {
    using rdsamp::OutputUnits;
    using rdsamp::TimeFormat;
    const struct {
        const char* flag;
        OutputUnits units;
        TimeFormat time;
    } formats[] = {
        {"-p", OutputUnits::physical, TimeFormat::seconds},
        {"-ps", OutputUnits::physical, TimeFormat::seconds},
        {"-pm", OutputUnits::physical, TimeFormat::minutes},
        {"-ph", OutputUnits::physical, TimeFormat::hours},
        {"-pe", OutputUnits::physical, TimeFormat::elapsed},
        {"-pd", OutputUnits::physical, TimeFormat::timeAndDate},
        {"-pS", OutputUnits::physical, TimeFormat::sampleIntervals},
        {"-P", OutputUnits::physicalMoreDigits, TimeFormat::seconds},
        {"-Pe", OutputUnits::physicalMoreDigits, TimeFormat::elapsed},
        {"-Pd", OutputUnits::physicalMoreDigits, TimeFormat::timeAndDate},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.flag);
        const auto options = rdsamp::parseOptions({"-r", "100", f.flag});
        ASSERT_TRUE(options) << options.error;
        EXPECT_EQ(options->units, f.units);
        EXPECT_EQ(options->timeFormat, f.time);
    }
    const auto rest = rdsamp::parseOptions(
        {"-r", "041s", "-c", "-v", "-S", "II", "-f", "[8:26:10 26/10/1994]", "-t", "[8:27]"});
    ASSERT_TRUE(rest) << rest.error;
    EXPECT_TRUE(rest->csv);
    EXPECT_TRUE(rest->headings);
    EXPECT_EQ(rest->startSignal, "II");
    EXPECT_EQ(rest->fromTime, "[8:26:10 26/10/1994]");
    EXPECT_EQ(rest->toTime, "[8:27]");
    const auto plain = rdsamp::parseOptions({"-r", "100"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->csv);
    EXPECT_FALSE(plain->headings);
    EXPECT_FALSE(plain->startSignal);
}

TEST(Options, RefusesMistakesWithAMessage) {
    struct Case {
        Args args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no record given (-r RECORD)"},
        {{"-p", "-s", "0"}, "no record given (-r RECORD)"},
        {{"-r"}, "-r needs a value"},
        {{"-r", ""}, "-r needs a value"},
        {{"-r", "100", "-f"}, "-f needs a value"},
        {{"-r", "100", "-t"}, "-t needs a value"},
        {{"-r", "100", "-l"}, "-l needs a value"},
        {{"-r", "100", "-s"}, "-s needs a value"},
        {{"-r", "100", "-s", "-p"}, "-s needs a value"},
        {{"-r", "100", "-x"}, "unknown option \"-x\""},
        {{"-r", "100", "--hel"}, "unknown option \"--hel\""},
        {{"-r", "100", "extra"}, "unexpected argument \"extra\""},
        {{"-r", "100", "-c=1"}, "unknown option \"-c=1\""},
        {{"-r", "100", "-f", "1:x"},
         "bad time \"1:x\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) or e "
         "(the record's end)"},
        {{"-r", "100", "-t", "-1"},
         "bad time \"-1\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) or e "
         "(the record's end)"},
        {{"-r", "100", "-l", "0:nan"},
         "bad time \"0:nan\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) or "
         "e (the record's end)"},
        {{"-r", "100", "-px"}, "unknown option \"-px\""},
        {{"-r", "100", "-pss"}, "unknown option \"-pss\""},
        {{"-r", "100", "-PD"}, "unknown option \"-PD\""},
        {{"-r", "100", "-S"}, "-S needs a value"},
        {{"-r", "100", "-f", "[8:61:00]"},
         "bad time of day \"[8:61:00]\" (forms: [hh:mm:ss], [hh:mm:ss dd/mm/yyyy])"},
        {{"-r", "100", "-l", "[8:00:00]"},
         "bad time \"[8:00:00]\": a time is [[h:]m:]s (seconds may have a fraction), sN (sample N) "
         "or e (the record's end)"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args) joined += arg + " ";
        SCOPED_TRACE(joined);
        const auto options = rdsamp::parseOptions(c.args);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.error, c.message);
    }
}

}  // namespace
