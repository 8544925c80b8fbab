// The sample probe: learns the signal's amplitude at a beat's J or ST point by
// running the external sampler rdsamp through the command interpreter, which
// redirects its output into the scratch file "temp.txt", and reading it back.
#pragma once

#include "stana/platform.h"
#include "stana/stAnaConfig.h"
#include "stana/stPoints.h"

#include <string>

namespace stana {

inline constexpr const char* answerFileName = "temp.txt";

struct ProbeResult {
    // false: "temp.txt" could not be opened after the sampler ran, or an old
    // "temp.txt" could not be removed before it, and the run must end.
    bool answerFileOpened = false;
    // How the sampler's command line ended; after an interrupted one the file is not read.
    platform::CommandResult sampler;
    // Signal 0 at the window's first sample, mV; not-a-number when the answer
    // file held no sample value (no sampler, a failed one, a window past the
    // end of the record, an invalid sample).
    double millivolts = 0;
};

// The window ends as the command line hands them to the sampler: "0:" (no
// minutes) and the seconds with "%.7g", such as "0:1.044".
struct SamplerWindow {
    std::string fromTime;
    std::string toTime;
};
SamplerWindow samplerWindow(PointKind kind, double beatSample, double heartRate);

// "rdsamp -p -s 0 -r 100 -f 0:FROM -t 0:TO >temp.txt": record 100, signal 0 in
// physical units, the point's window with both ends written with "%.7g", or,
// from 10000 s on, with the digits the exact window needs.
std::string samplerCommandLine(PointKind kind, double beatSample, double heartRate);

// One sampler run each, in the current folder. Of the settings only HR is used.
// "temp.txt" is removed first: an answer the sampler could not write is then
// no answer rather than an earlier one, and the redirection writes a new file
// instead of following a link that stood there.
ProbeResult getValJ(double beatSample, STAnaConfig config);
ProbeResult getValSt(double beatSample, STAnaConfig config);

}  // namespace stana
