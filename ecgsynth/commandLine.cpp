// Option parsing with one message for each kind of mistake.
#include "ecgsynth/commandLine.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstddef>
#include <optional>
#include <iterator>

#include "ecgsynth/ambulatory/ambulatoryLayout.h"
#include "ecgsynth/demo/demoLayout.h"
#include "common/messageText.h"
#include "common/optionReader.h"
#include "numbers/decimalText.h"

namespace ecgsynth {
namespace {

// Turns the argument list into a Command, or into a message for the first mistake found. The
// shared reader splits the arguments by a table built from valueOptions; the values are then
// applied in that table's order, not in the order typed, and a value is checked before it is
// stored. A request for help ends the work early, and the output folder is checked last.
constexpr double secondsPerMinute = 60.0;
constexpr std::size_t maxRecordNameLength = 40;

// Gives a plain Failure, not a Result of some type, so that functions returning a number, a
// profile or a status can all return it directly.
common::Failure badValue(const std::string& option, const std::string& value,
                         const std::string& wanted) {
    return common::failure(option + " needs " + wanted + ", not " + common::quoted(value));
}

// The name becomes the stem of the record's file names, so dots, slashes and spaces are refused,
// as is an empty name; 40 characters pass, 41 do not. Letters are compared by range, which keeps
// the locale out of it and admits only the unaccented ones.
bool isRecordName(const std::string& name) {
    if (name.empty() || name.size() > maxRecordNameLength) {
        return false;
    }
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return true;
}

// A decimal number in [low, high], or the message that says what was wanted.
common::Result<double> boundedDecimal(const std::string& option, const std::string& value,
                                      double low, double high) {
    const auto number = numbers::readDecimal(value);
    // Unreadable and out of range give the same message, and both limits are themselves allowed.
    // The test for an empty result must come first, as the comparisons read the number.
    if (!number || *number < low || *number > high) {
        return badValue(option, value,
                        "a number from " + numbers::formatShortest(low) + " to " +
                            numbers::formatShortest(high));
    }
    return common::success(*number);
}

double profileSamplesPerSecond(Profile profile) {
    // The unqualified samplesPerSecond is the demo record's rate; the ambulatory constant of the
    // same name has to be qualified, here and below.
    return profile == Profile::ambulatory ? ambulatory::samplesPerSecond : samplesPerSecond;
}

// Shared by --samples and --minutes, so both have the same limits. An empty samples means that the
// text could not be read, and it gets the message for a bad length. The value is the user's own
// text, quoted back in the option's own unit.
common::Result<std::int64_t> lengthInSamples(const std::string& option, const std::string& value,
                                             std::optional<double> samples, Profile profile) {
    const std::int64_t longest =
        profile == Profile::ambulatory ? ambulatory::maxLengthSamples : maxLengthSamples;
    // Tested before rounding, so that llround sees only values it can represent. It also means
    // that 0.9 of a sample is refused, although it would round to 1.
    if (!samples || *samples < 1 || *samples > static_cast<double>(longest)) {
        return badValue(option, value,
                        "a length from 1 sample to " + std::to_string(longest) +
                            " samples (24 hours)");
    }
    return common::success(static_cast<std::int64_t>(std::llround(*samples)));
}

// Applies one option's value to the options; the message says what was wrong.
common::Status applyOption(const std::string& option, const std::string& value,
                           SynthOptions& options) {
    if (option == "--samples") {
        const auto count = numbers::readInteger64(value);
        // The detour through double loses nothing for a count in range: whole numbers are exact up
        // to 2^53, far above the samples of 24 hours.
        auto samples = lengthInSamples(option, value,
                                       count ? std::optional<double>(static_cast<double>(*count))
                                             : std::nullopt,
                                       options.profile);
        if (!samples) {
            return common::failure(samples.error);
        }
        options.lengthSamples = *samples;
    } else if (option == "--minutes") {
        const auto minutes = numbers::readDecimal(value);
        // The rate comes from the profile, which must already be set: half a minute is 0.5 * 60 *
        // 360 = 10800 samples for the demo record and 7500 at the ambulatory 250 Hz. A fraction of
        // a sample is rounded to the nearest.
        auto samples =
            lengthInSamples(option, value,
                            minutes
                                ? std::optional<double>(*minutes * secondsPerMinute *
                                                        profileSamplesPerSecond(options.profile))
                                : std::nullopt,
                            options.profile);
        if (!samples) {
            return common::failure(samples.error);
        }
        options.lengthSamples = *samples;
    } else if (option == "--hr") {
        auto rate = boundedDecimal(option, value, minHeartRateBpm, maxHeartRateBpm);
        if (!rate) {
            return common::failure(rate.error);
        }
        options.heartRateBpm = *rate;
    } else if (option == "--seed") {
        const auto seed = numbers::readInteger64(value);
        // Read as a signed number, so the upper half of the 64-bit seed range cannot be given. A
        // negative seed is refused here, since the cast below would turn it into a huge positive
        // one.
        if (!seed || *seed < 0) {
            return badValue(option, value,
                            "a whole number from 0 to " +
                                std::to_string(std::numeric_limits<std::int64_t>::max()));
        }
        options.seed = static_cast<std::uint64_t>(*seed);
    } else if (option == "--noise") {
        auto noise = boundedDecimal(option, value, 0.0, maxNoiseMv);
        if (!noise) {
            return common::failure(noise.error);
        }
        options.noiseMv = *noise;
    } else if (option == "--wander") {
        auto wander = boundedDecimal(option, value, 0.0, maxWanderMv);
        if (!wander) {
            return common::failure(wander.error);
        }
        options.wanderMv = *wander;
    } else if (option == "--episodes") {
        auto episodes = parseEpisodes(value);
        if (!episodes) {
            return common::failure(episodes.error);
        }
        // An empty list passes with both profiles, so a script may give none without knowing which
        // profile is in use.
        if (options.profile == Profile::ambulatory && !episodes->empty()) {
            return common::failure(
                "--episodes takes only \"none\" with --profile ambulatory, which plants its own");
        }
        // Both fields are set together: the flag is true just when the given list has entries.
        // When the option is left out, neither is touched and both keep their defaults.
        options.episodes = *episodes;
        options.plantEpisodes = !episodes->empty();
    } else if (option == "--record") {
        if (!isRecordName(value)) {
            return badValue(option, value, "a name of letters, digits and underscores");
        }
        options.recordName = value;
    }
    // A name that matches no branch also ends here as a success, so an option added to
    // valueOptions needs a branch above, or its value is silently dropped.
    return common::success();
}

// The options that take a value, in the order they are applied: the profile
// first, as it sets the defaults and the sampling rate the others are read
// against; then --overwrite.
constexpr const char* valueOptions[] = {"--profile", "--samples", "--minutes",  "--hr",    "--seed",
                                        "--noise",   "--wander",  "--episodes", "--record"};
// Indexes into valueOptions and equally into the options the reader gives back, so the table must
// be built in the same order. The overwrite index is the number of value options, 9, and follows
// by itself when one is added; moving --profile from the front would break the loop that starts
// just after it.
constexpr std::size_t profileOption = 0;
constexpr std::size_t overwriteOption = std::size(valueOptions);

common::OptionTable optionTable() {
    common::OptionTable table;
    for (const char* name : valueOptions) table.options.push_back({name});
    // Pushed after the loop, so that it lands at overwriteOption; it takes no value.
    table.options.push_back({"--overwrite", common::OptionValues::none, true});
    // Both set the same length. Without this, --minutes would silently win, being applied later.
    table.exclusive = {{"--samples", "--minutes"}};
    // Lets the folder through; how many were given is checked in parseCommandLine.
    table.operands = true;
    return table;
}

// "default" is the demo profile's earlier name, still read for the scripts
// that were written with it.
common::Result<Profile> readProfile(const std::string& value) {
    if (value == "demo" || value == "default") {
        return common::success(Profile::demo);
    }
    if (value == "ambulatory") {
        return common::success(Profile::ambulatory);
    }
    // The earlier name is accepted but not offered in the message.
    return badValue("--profile", value, "demo or ambulatory");
}

}  // namespace

common::Result<Command> parseCommandLine(const std::vector<std::string>& args) {
    const common::Result<common::GivenOptions> read = common::readOptions(args, optionTable());
    if (!read) {
        return common::failureOf(read);
    }
    Command command;
    // Answered before values and folder are looked at, so help works without a folder and beside a
    // bad value. Only a mistake found by the reader itself comes first.
    if (read->helpWanted) {
        command.showHelp = true;
        return common::success(command);
    }
    const std::vector<common::GivenOption>& given = read->options;
    command.options.overwrite = given[overwriteOption].given;
    if (const std::optional<std::string> value = given[profileOption].value()) {
        auto profile = readProfile(*value);
        if (!profile) {
            return common::failure(profile.error);
        }
        command.options.profile = *profile;
    }
    // Must stand between reading the profile and the loop below: later, these defaults would
    // overwrite a length, noise or wander the user gave.
    if (command.options.profile == Profile::ambulatory) {
        command.options.lengthSamples = ambulatory::defaultLengthSamples;
        command.options.noiseMv = ambulatory::defaultNoiseMv;
        command.options.wanderMv = ambulatory::defaultWanderMv;
    }
    // Starts after the profile, which is already applied. "--minutes 1 --profile ambulatory"
    // therefore gives 60 * 250 = 15000 samples, whichever of the two is typed first.
    for (std::size_t option = profileOption + 1; option < std::size(valueOptions); ++option) {
        const std::optional<std::string> value = given[option].value();
        if (!value) {
            continue;
        }
        auto applied = applyOption(valueOptions[option], *value, command.options);
        // Stops at the first bad value in table order: with both --seed and --hr wrong, the
        // message is about --hr, even if --seed was typed first.
        if (!applied) {
            return common::failure(applied.error);
        }
    }
    const std::vector<std::string>& folders = read->operands;
    // Checked after the options, so a bad value is reported before a missing folder.
    if (folders.empty()) {
        return common::failure("no output folder given");
    }
    // With three or more folders the message still names just the first two.
    if (folders.size() > 1) {
        return common::failure("one output folder expected, got " + common::quoted(folders[0]) +
                               " and " + common::quoted(folders[1]));
    }
    command.folder = folders.front();
    return common::success(command);
}

std::string helpText() {
    // A fresh SynthOptions supplies the demo defaults, so those numbers follow the structure. The
    // "30 minutes" and the record name 100 are plain text and must be changed by hand along with
    // the defaults they describe.
    const SynthOptions defaults;
    return "usage: ecgsynth [options] DIR\n"
           "\n"
           "Writes a synthetic two-signal ECG record with planted ST episodes into the\n"
           "folder DIR (made if missing): the record 100.hea and 100.dat (format 212,\n"
           "360 samples per second, signals MLII and V5), the beat annotations 100.atr,\n"
           "the beat file 100.qrs that stana reads, and 100.truth.csv, the ST deviation\n"
           "planted in each beat. The same options always give the same files.\n"
           "\n"
           "Options:\n"
           "  --samples N      length in samples (default " +
           std::to_string(defaults.lengthSamples) +
           ", 30 minutes)\n"
           "  --minutes M      length in minutes, instead of --samples\n"
           "  --hr BPM         mean heart rate, " +
           numbers::formatShortest(minHeartRateBpm) + " to " +
           numbers::formatShortest(maxHeartRateBpm) + " per minute (default " +
           numbers::formatShortest(defaults.heartRateBpm) +
           ")\n"
           "  --seed N         seed of the random generator (default " +
           std::to_string(defaults.seed) +
           ")\n"
           "  --noise MV       standard deviation of the noise in mV (default " +
           numbers::formatShortest(defaults.noiseMv) +
           ")\n"
           "  --wander MV      largest baseline wander in mV (default " +
           numbers::formatShortest(defaults.wanderMv) +
           ")\n"
           "  --episodes LIST  ST episodes: runs FIRST-LAST:MV of beat numbers (from 1)\n"
           "                   separated by commas, or none\n"
           "                   (default " +
           formatEpisodes(defaults.episodes) +
           ")\n"
           "  --record NAME    record name instead of 100\n"
           "  --profile NAME   demo, the record above and the default (its earlier name,\n"
           "                   default, is read too), or ambulatory: a Holter-like\n"
           "                   record at 250 Hz, as hard to measure as a real one, with\n"
           "                   the truth per beat and signal in NAME.truth.csv, its ST\n"
           "                   episodes in NAME.ste and the ST episodes that are not\n"
           "                   ischaemia in NAME.stn\n"
           "                   (noise " +
           numbers::formatShortest(ambulatory::defaultNoiseMv) + " mV, wander " +
           numbers::formatShortest(ambulatory::defaultWanderMv) +
           " mV, 30 minutes unless told;\n"
           "                   --episodes takes only none); see docs/ecgsynth.md\n"
           "  --overwrite      replace a record of that name that ecgsynth did not write\n"
           "                   (without it such a record is left as it is: an error)\n"
           "  -h, --help       show this text\n"
           "Options may also be written --name=VALUE. On success it prints the record\n"
           "and the planted episodes in two lines (three with --profile ambulatory).\n"
           "Exit status: 0 the record written, 1 a mistake on the command line, 2 a\n"
           "folder or file that cannot be written, or another run writing the same\n"
           "record into DIR now (nothing of the run is left behind), or standard output\n"
           "that cannot be written (the record stays).\n";
}

}  // namespace ecgsynth
