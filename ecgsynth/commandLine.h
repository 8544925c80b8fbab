// The command line of ecgsynth: options, the output folder, and the help text.
#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "ecgsynth/synthOptions.h"

namespace ecgsynth {

struct Command {
    bool showHelp = false;
    SynthOptions options;
    std::string folder;
};

// args holds the arguments after the program name. Options come as "--name
// VALUE" or "--name=VALUE", before or after the folder; "--" ends the options.
common::Result<Command> parseCommandLine(const std::vector<std::string>& args);

std::string helpText();

}  // namespace ecgsynth
