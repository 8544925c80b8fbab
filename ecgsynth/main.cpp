// ecgsynth: writes a synthetic ECG record with planted ST episodes. Exit
// status 0 when written, 1 for a mistake on the command line, 2 when the
// files or the summary could not be written.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "ecgsynth/ambulatory/ambulatoryRecord.h"
#include "ecgsynth/commandLine.h"
#include "ecgsynth/demo/demoFiles.h"
#include "ecgsynth/summary.h"

namespace {

// Parses the arguments, writes the record for the chosen profile and prints a summary, turning
// each outcome into an exit status. run handles the errors that come back as values, and main
// catches standard exceptions around it.
constexpr const char* toolName = "ecgsynth";

// The text on standard output, and success only when it got there: a full
// disk or a closed stream would otherwise lose the summary without a word.
int printed(const std::string& text, const std::string& whatIsLost) {
    std::cout << text << std::flush;
    if (!std::cout)
        return common::reportFailure(toolName, "cannot write " + whatIsLost + " to standard output",
                                     common::dataErrorStatus);
    return common::successStatus;
}

int run(const std::vector<std::string>& args) {
    const auto command = ecgsynth::parseCommandLine(args);
    if (!command) return common::reportUsageError(toolName, command.error);
    if (command->showHelp) return printed(ecgsynth::helpText(), "the help");
    // The record stays written when its summary cannot be: the message says so.
    const std::string summaryLost = "the summary of record " + command->options.recordName +
                                    " (written to " + command->folder + ")";
    if (command->options.profile == ecgsynth::Profile::ambulatory) {
        const auto written = ecgsynth::ambulatory::writeRecord(command->folder, command->options);
        if (!written)
            return common::reportFailure(toolName, written.error, common::dataErrorStatus);
        return printed(ecgsynth::ambulatory::summaryText(command->folder, command->options,
                                                         *written),
                       summaryLost);
    }
    const auto written = ecgsynth::writeDemoRecord(command->folder, command->options);
    if (!written) return common::reportFailure(toolName, written.error, common::dataErrorStatus);
    return printed(ecgsynth::summaryText(command->folder, command->options, *written), summaryLost);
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
