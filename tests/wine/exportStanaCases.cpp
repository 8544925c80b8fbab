// Writes stana's end-to-end cases out as plain files, one folder a case, so that the Wine suite
// (a shell script) plays the very same cases against the Windows build.
//   exportStanaCases OUT_FOLDER
// In each case's folder: stdin, 100.qrs (when the case has a beat file), sampler (fake, missing
// or answerFileUnopenable), answers/N.args and answers/N.text, otherAnswer, expectedStdout,
// expectedStatus, stderrFragments/N, pauseRuns (1 or 0), and expectedRuns, one run a line,
// when the case checks the runs.
#include "stana/tests/e2eCases.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

const char* samplerSetupName(stanacases::SamplerSetup setup) {
    switch (setup) {
        case stanacases::SamplerSetup::fake: return "fake";
        case stanacases::SamplerSetup::missing: return "missing";
        case stanacases::SamplerSetup::answerFileUnopenable: return "answerFileUnopenable";
    }
    return "fake";
}

bool exportCase(const stanacases::StanaCase& c, const fs::path& folder) {
    fs::create_directories(folder / "answers");
    fs::create_directories(folder / "stderrFragments");
    bool ok = writeBytes(folder / "stdin", c.stdinText) &&
              writeBytes(folder / "sampler", samplerSetupName(c.sampler)) &&
              writeBytes(folder / "expectedStdout", c.expectedStdout) &&
              writeBytes(folder / "expectedStatus", std::to_string(c.expectedStatus)) &&
              writeBytes(folder / "pauseRuns", c.pauseRuns ? "1" : "0");
    if (c.beatFile) ok = ok && writeBytes(folder / "100.qrs", *c.beatFile);
    if (c.otherAnswer) ok = ok && writeBytes(folder / "otherAnswer", *c.otherAnswer);
    if (c.samplerFailsWith)
        ok = ok && writeBytes(folder / "failsWith", std::to_string(*c.samplerFailsWith));
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        const std::string stem = std::to_string(i);
        ok = ok && writeBytes(folder / "answers" / (stem + ".args"), c.answers[i].arguments) &&
             writeBytes(folder / "answers" / (stem + ".text"), c.answers[i].answerText);
    }
    for (std::size_t i = 0; i < c.expectedStderr.size(); ++i)
        ok = ok && writeBytes(folder / "stderrFragments" / std::to_string(i), c.expectedStderr[i]);
    if (c.expectedRuns) {
        std::string runs;
        for (const std::string& run : *c.expectedRuns) runs += run + "\n";
        ok = ok && writeBytes(folder / "expectedRuns", runs);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: exportStanaCases OUT_FOLDER\n";
        return EXIT_FAILURE;
    }
    const fs::path out = argv[1];
    for (const stanacases::StanaCase& c : stanacases::stanaCases()) {
        if (!exportCase(c, out / c.name)) {
            std::cerr << "exportStanaCases: can't write " << (out / c.name).string() << "\n";
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
