// ecgsynth: writes a synthetic ECG record with planted ST episodes. Exit
// status 0 when written, 1 for a mistake on the command line, 2 when the
// files could not be written.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "ecgsynth/ambulatoryRecord.h"
#include "ecgsynth/commandLine.h"
#include "ecgsynth/demoFiles.h"
#include "ecgsynth/summary.h"

namespace {

// Parses the arguments, writes the record for the chosen profile and prints a summary, turning
// each outcome into an exit status. run handles the errors that come back as values, and main
// catches standard exceptions around it.
constexpr const char* toolName = "ecgsynth";

int run(const std::vector<std::string>& args) {
    const auto command = ecgsynth::parseCommandLine(args);
    if (!command) return common::reportFailure(toolName, command.error, common::usageErrorStatus);
    // Help is handled before any profile is looked at, so asking for it writes no files.
    if (command->showHelp) {
        std::cout << ecgsynth::helpText();
        return common::successStatus;
    }
    // Each profile has its own writer and its own summary, and the summary is printed only after
    // the writer succeeded. In the default profile the writer's result is the number of beats.
    if (command->options.profile == ecgsynth::Profile::ambulatory) {
        const auto written = ecgsynth::ambulatory::writeRecord(command->folder, command->options);
        if (!written)
            return common::reportFailure(toolName, written.error, common::dataErrorStatus);
        std::cout << ecgsynth::ambulatory::summaryText(command->folder, command->options, *written);
        return common::successStatus;
    }
    const auto written = ecgsynth::writeDefaultRecord(command->folder, command->options);
    if (!written) return common::reportFailure(toolName, written.error, common::dataErrorStatus);
    std::cout << ecgsynth::summaryText(command->folder, command->options, *written);
    return common::successStatus;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& failure) {
        // An exception such as running out of memory ends with the same status as a failed write,
        // not as a usage mistake.
        return common::reportFailure(toolName, failure.what(), common::dataErrorStatus);
    }
}
