// ecgsynth: writes a synthetic ECG record with planted ST episodes. Exit
// status 0 when written, 1 when the files could not be written, 2 for a
// mistake on the command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ecgsynth/ambulatoryRecord.h"
#include "ecgsynth/commandLine.h"
#include "ecgsynth/demoFiles.h"
#include "ecgsynth/summary.h"

namespace {

constexpr int writtenStatus = 0;
constexpr int writeFailedStatus = 2;
constexpr int usageStatus = 1;

int run(const std::vector<std::string>& args) {
    const auto command = ecgsynth::parseCommandLine(args);
    if (!command) {
        std::cerr << "ecgsynth: " << command.error << '\n';
        return usageStatus;
    }
    if (command->showHelp) {
        std::cout << ecgsynth::helpText();
        return writtenStatus;
    }
    if (command->options.profile == ecgsynth::Profile::ambulatory) {
        const auto written = ecgsynth::ambulatory::writeRecord(command->folder, command->options);
        if (!written) {
            std::cerr << "ecgsynth: " << written.error << '\n';
            return writeFailedStatus;
        }
        std::cout << ecgsynth::ambulatory::summaryText(command->folder, command->options, *written);
        return writtenStatus;
    }
    const auto written = ecgsynth::writeDefaultRecord(command->folder, command->options);
    if (!written) {
        std::cerr << "ecgsynth: " << written.error << '\n';
        return writeFailedStatus;
    }
    std::cout << ecgsynth::summaryText(command->folder, command->options, *written);
    return writtenStatus;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& failure) {
        std::cerr << "ecgsynth: " << failure.what() << '\n';
        return writeFailedStatus;
    }
}
