// The command line: every option in both spellings, the defaults, and one
// clear message for each kind of mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecgsynth/commandLine.h"

namespace ecgsynth {
namespace {

// Hands parseCommandLine lists of words, without a program name, and checks what comes back:
// either a command holding folder, help flag and options, or an error text. Good lines are
// asserted to be true before the command is read through ->, and the parser's error is printed if
// they are not. Bad lines sit in tables that pair the arguments with the whole expected message,
// so a change of wording or of a limit in the parser has to be made here too. formatEpisodes turns
// parsed episodes back into option text, so one string covers ranges, deviations and order.
TEST(CommandLine, DefaultsNeedOnlyTheFolder) {
    const auto command = parseCommandLine({"demo-run"});
    ASSERT_TRUE(command) << command.error;
    EXPECT_FALSE(command->showHelp);
    EXPECT_EQ(command->folder, "demo-run");
    const SynthOptions& options = command->options;
    EXPECT_EQ(options.recordName, "100");
    EXPECT_EQ(options.lengthSamples, 648000);
    EXPECT_EQ(options.heartRateBpm, 75.0);
    EXPECT_EQ(options.seed, 1u);
    EXPECT_EQ(formatEpisodes(options.episodes), "11-20:0.15,31-40:0.3,51-60:-0.2,71-80:0.5");
}

TEST(CommandLine, EachOptionSetsItsValue) {
    // The folder stands between options and both spellings are mixed, so neither position nor
    // spelling may matter. The seed is 2^63 - 1, the largest one accepted; one more is refused in
    // the table of mistakes below.
    const auto command = parseCommandLine({"--samples", "7200", "--hr=60", "out", "--seed",
                                           "9223372036854775807", "--noise", "0.01", "--wander=0",
                                           "--episodes", "5-6:-0.1", "--record", "demo_2"});
    ASSERT_TRUE(command) << command.error;
    const SynthOptions& options = command->options;
    EXPECT_EQ(command->folder, "out");
    EXPECT_EQ(options.lengthSamples, 7200);
    EXPECT_EQ(options.heartRateBpm, 60.0);
    EXPECT_EQ(options.seed, 9223372036854775807u);
    // The comparison is exact: the text 0.01 must parse to the very double that the compiler makes
    // of the literal.
    EXPECT_EQ(options.noiseMv, 0.01);
    EXPECT_EQ(options.wanderMv, 0.0);
    EXPECT_EQ(formatEpisodes(options.episodes), "5-6:-0.1");
    EXPECT_EQ(options.recordName, "demo_2");

    // After a bare -- nothing is read as an option, so a folder name may begin with dashes. The
    // length is 2.5 minutes x 60 s x 360 samples = 54000.
    const auto minutes =
        parseCommandLine({"--minutes", "2.5", "--episodes", "none", "--", "--odd-folder"});
    ASSERT_TRUE(minutes) << minutes.error;
    EXPECT_EQ(minutes->options.lengthSamples, 54000);
    EXPECT_TRUE(minutes->options.episodes.empty());
    EXPECT_EQ(minutes->folder, "--odd-folder");
}

// The profile may stand anywhere on the line: it sets the defaults and the
// rate that --minutes counts in before the other options are read.
TEST(CommandLine, AmbulatoryProfileBringsItsOwnDefaultsAndRate) {
    const auto plain = parseCommandLine({"--profile", "ambulatory", "out"});
    ASSERT_TRUE(plain) << plain.error;
    EXPECT_EQ(plain->options.profile, Profile::ambulatory);
    // Half an hour again, but at 250 samples a second: 30 x 60 x 250 = 450000, against 648000 for
    // the demo profile.
    EXPECT_EQ(plain->options.lengthSamples, 450000);
    EXPECT_EQ(plain->options.noiseMv, 0.006);
    EXPECT_EQ(plain->options.wanderMv, 0.3);
    EXPECT_TRUE(plain->options.plantEpisodes);
    EXPECT_EQ(plain->options.recordName, "100");

    // --profile comes after --minutes on purpose. 1440 minutes at 250 samples a second are
    // 21600000 samples; counted at the demo rate of 360 they would be 31104000. It is also the
    // longest length this profile accepts, so the limit itself must pass.
    const auto given = parseCommandLine({"--minutes", "1440", "--noise=0.02", "--episodes", "none",
                                         "out", "--profile=ambulatory", "--wander", "0"});
    ASSERT_TRUE(given) << given.error;
    EXPECT_EQ(given->options.lengthSamples, 21600000);
    EXPECT_EQ(given->options.noiseMv, 0.02);
    EXPECT_EQ(given->options.wanderMv, 0.0);
    // This profile places its own episodes, so "none" is seen in this flag rather than in an empty
    // episode list.
    EXPECT_FALSE(given->options.plantEpisodes);

    // "default" is the demo profile's earlier name.
    for (const char* name : {"demo", "default"}) {
        SCOPED_TRACE(name);
        const auto demo = parseCommandLine({"--profile", name, "--minutes", "1", "out"});
        ASSERT_TRUE(demo) << demo.error;
        EXPECT_EQ(demo->options.profile, Profile::demo);
        EXPECT_EQ(demo->options.lengthSamples, 21600);
        EXPECT_EQ(demo->options.noiseMv, 0.0015);
    }

    // These mistakes depend on the profile. 21600001 samples would fit the demo profile's limit of
    // 31104000 but is one too many at 250 a second, and --episodes is refused even though it
    // stands before the --profile that rules it out.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } mistakes[] = {
        {{"--profile", "holter", "d"}, "--profile needs demo or ambulatory, not \"holter\""},
        {{"--profile", "ambulatory", "--samples", "21600001", "d"},
         "--samples needs a length from 1 sample to 21600000 samples (24 hours), not \"21600001\""},
        {{"--episodes", "1-2:0.1", "--profile", "ambulatory", "d"},
         "--episodes takes only \"none\" with --profile ambulatory, which plants its own"},
    };
    for (const auto& c : mistakes) {
        SCOPED_TRACE(c.message);
        const auto command = parseCommandLine(c.args);
        // This must stay an ASSERT: the error text means something only when parsing has failed.
        ASSERT_FALSE(command);
        EXPECT_EQ(command.error, c.message);
    }
}

// The first two lines name no folder, which would otherwise be an error, and the third has an
// unknown option after --help that must go unreported.
TEST(CommandLine, HelpWinsOverEverythingAfterIt) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"dir", "--help", "--bogus"}}) {
        const auto command = parseCommandLine(args);
        ASSERT_TRUE(command) << command.error;
        EXPECT_TRUE(command->showHelp);
    }
    const std::string help = helpText();
    // The last entry is the default episode list, the same text the defaults test expects, so the
    // help cannot fall behind a change of the defaults.
    for (const char* option :
         {"--samples", "--minutes", "--hr", "--seed", "--noise", "--wander", "--episodes",
          "--record", "--profile NAME", "--help", "11-20:0.15,31-40:0.3,51-60:-0.2,71-80:0.5"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, MistakesGiveOneClearMessage) {
    // Most rows break one rule, with the rest of the line valid, so that the message can come from
    // that rule alone. Some are less plain: -1 is taken as the value of --seed and not as an
    // option, "--hr=" counts as a missing value, 7O ends in a letter, and the comma after 1-2:0.1
    // opens an empty second episode. 1441 minutes make 31125600 samples, over the limit of
    // 31104000. In the overlap row the two episodes share beat 30, and the message names them in
    // beat order, not in the order given.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no output folder given"},
        {{"a", "b"}, "one output folder expected, got \"a\" and \"b\""},
        {{"--bogus", "1", "d"}, "unknown option \"--bogus\""},
        {{"d", "--seed"}, "--seed needs a value"},
        {{"--seed", "1", "--seed=2", "d"}, "--seed given twice"},
        {{"--samples", "100", "--minutes", "1", "d"}, "--samples and --minutes exclude each other"},
        {{"--overwrite=yes", "d"}, "--overwrite takes no value"},
        {{"--seed", "-1", "d"},
         "--seed needs a whole number from 0 to 9223372036854775807, not \"-1\""},
        {{"--seed", "9223372036854775808", "d"},
         "--seed needs a whole number from 0 to 9223372036854775807, not \"9223372036854775808\""},
        {{"--hr", "151", "d"}, "--hr needs a number from 30 to 150, not \"151\""},
        {{"--hr", "7O", "d"}, "--hr needs a number from 30 to 150, not \"7O\""},
        {{"--hr", "nan", "d"}, "--hr needs a number from 30 to 150, not \"nan\""},
        {{"--hr", " 75", "d"}, "--hr needs a number from 30 to 150, not \" 75\""},
        {{"--hr=", "d"}, "--hr needs a value"},
        {{"--noise", "-0.1", "d"}, "--noise needs a number from 0 to 0.5, not \"-0.1\""},
        {{"--wander", "1e3", "d"}, "--wander needs a number from 0 to 1, not \"1e3\""},
        {{"--samples", "0", "d"},
         "--samples needs a length from 1 sample to 31104000 samples (24 hours), not \"0\""},
        {{"--samples", "1.5", "d"},
         "--samples needs a length from 1 sample to 31104000 samples (24 hours), not \"1.5\""},
        {{"--minutes", "1441", "d"},
         "--minutes needs a length from 1 sample to 31104000 samples (24 hours), not \"1441\""},
        {{"--record", "a/b", "d"},
         "--record needs a name of letters, digits and underscores, not \"a/b\""},
        {{"--episodes", "11-20", "d"}, "bad ST episode \"11-20\": expected FIRST-LAST:MV"},
        {{"--episodes", "0-20:0.1", "d"},
         "bad ST episode \"0-20:0.1\": beat numbers are whole numbers from 1"},
        {{"--episodes", "20-11:0.1", "d"},
         "bad ST episode \"20-11:0.1\": the first beat comes after the last"},
        {{"--episodes", "1-2:x", "d"}, "bad ST episode \"1-2:x\": the deviation is not a number"},
        {{"--episodes", "1-2:2.5", "d"},
         "bad ST episode \"1-2:2.5\": the deviation is beyond +-2 mV"},
        {{"--episodes", "1-2:0.1,", "d"}, "bad ST episode \"\": expected FIRST-LAST:MV"},
        {{"--episodes", "30-40:0.1,1-30:0.2", "d"}, "ST episodes 1-30 and 30-40 overlap"},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) {
            // The brackets show where each argument begins and ends, so that " 75" with its blank
            // can be told from "75" in a failure report.
            name += "[" + arg + "]";
        }
        SCOPED_TRACE(name);
        const auto command = parseCommandLine(c.args);
        ASSERT_FALSE(command);
        EXPECT_EQ(command.error, c.message);
    }
}

}  // namespace
}  // namespace ecgsynth
