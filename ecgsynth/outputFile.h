// A file of the record written as it is made, piece by piece, so that long
// text companions need not be held in memory whole.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "common/result.h"

namespace ecgsynth {

class OutputFile {
public:
    static common::Result<OutputFile> create(const std::string& path);

    // Failures are remembered and reported by finish, the one place to check.
    void write(std::string_view bytes);
    common::Status finish();

private:
    OutputFile(std::string path, std::ofstream out);

    std::string path_;
    std::ofstream out_;
};

}  // namespace ecgsynth
