// A small record 100 (100.hea, 100.dat, 100.atr, 100.qrs) for the end-to-end
// tests of hostile input, and the commands that read it.
#pragma once

#include "tests/support/files.h"
#include "tests/support/shell.h"

#include <filesystem>
#include <string>

namespace hostilerecord {

inline constexpr int beatCount = 40;
inline constexpr int beatStep = 90;         // samples: a beat every 0.25 s at 360 Hz
inline constexpr int recordSamples = 3700;  // a little over 10 s

using testsupport::annotationWord;

// Record 100: one signal at 0 mV; beats (code 1) every 90 samples from sample 90.
inline void writeRecord(const std::filesystem::path& folder) {
    testsupport::writeFile(folder / "100.hea", "100 1 360 " + std::to_string(recordSamples) +
                                                   "\n100.dat 16 200 16 0 0 0 0 ECG\n");
    testsupport::writeFile(folder / "100.dat", std::string(2 * recordSamples, '\0'));
    std::string annotations;
    for (int beat = 0; beat < beatCount; ++beat) annotations += annotationWord(1, beatStep);
    testsupport::writeFile(folder / "100.atr", annotations + annotationWord(0, 0));
    std::string beats;
    for (int beat = 1; beat <= beatCount; ++beat)
        beats += std::to_string(beat) + " 0 " + std::to_string(beat * beatStep) + " 90 1 0\n";
    testsupport::writeFile(folder / "100.qrs", beats);
}

inline std::string rdsampCommand() {
    return testsupport::shellQuote(RDSAMP_PATH) + " -r 100 -p -s 0 -t 1";
}
inline std::string beatfileCommand() {
    return testsupport::shellQuote(BEATFILE_PATH) + " -r 100 -a atr";
}
inline std::string stlogCommand() {
    return testsupport::shellQuote(STLOG_PATH) + " -r 100 -q 100.qrs -u 0.1 -o 0.1 --hr 0";
}

}  // namespace hostilerecord
