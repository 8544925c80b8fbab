// One round trip to the sampler per call: remove the old answer file, build the
// command line, let the interpreter run it, read the answer file. The file is
// left in place; the next probe replaces it.
#include "stana/sampler.h"

#include "stana/answerFile.h"
#include "numbers/generalNotation.h"
#include "stana/platform.h"

#include <fstream>
#include <locale>

namespace stana {

namespace {

ProbeResult probe(PointKind kind, double beatSample, const STAnaConfig& config) {
    ProbeResult result;
    if (!platform::removeFileIfPresent(answerFileName)) return result;
    result.sampler = platform::runCommandLine(samplerCommandLine(kind, beatSample, config.HR));
    result.answerFileOpened = true;
    if (result.sampler.end == platform::CommandEnd::interrupted) return result;
    std::ifstream fin2(answerFileName);
    if (fin2.fail()) {
        result.answerFileOpened = false;
        return result;
    }
    fin2.imbue(std::locale::classic());
    result.millivolts = answerSampleValue(fin2);
    return result;
}

}  // namespace

SamplerWindow samplerWindow(PointKind kind, double beatSample, double heartRate) {
    const ExactProbeWindow exact = exactProbeWindow(kind, beatSample, heartRate);
    if (exact.fromSeconds >= exactWindowFromSeconds)
        return {"0:" + numbers::exactCommandLineNumber(exact.fromSeconds),
                "0:" + numbers::exactCommandLineNumber(exact.toSeconds)};
    const ProbeWindow window = probeWindow(kind, beatSample, heartRate);
    return {"0:" + numbers::commandLineNumber(window.fromSeconds),
            "0:" + numbers::commandLineNumber(window.toSeconds)};
}

std::string samplerCommandLine(PointKind kind, double beatSample, double heartRate) {
    const SamplerWindow window = samplerWindow(kind, beatSample, heartRate);
    return std::string("rdsamp -p -s 0 -r 100 ") + "-f " + window.fromTime + " -t " +
           window.toTime + " >" + answerFileName;
}

ProbeResult getValJ(double beatSample, STAnaConfig config) {
    return probe(PointKind::J, beatSample, config);
}

ProbeResult getValSt(double beatSample, STAnaConfig config) {
    return probe(PointKind::ST, beatSample, config);
}

}  // namespace stana
