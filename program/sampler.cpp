// One round trip to the sampler per call: build the command line, let the
// interpreter run it, read the answer file. The file is left in place; the
// next probe overwrites it.
#include "program/sampler.h"

#include "program/answerFile.h"
#include "program/numberText.h"
#include "program/platform.h"

#include <fstream>
#include <locale>

namespace stana {

namespace {

ProbeResult probe(PointKind kind, double beatSample, const STAnaConfig& config) {
    platform::runCommandLine(samplerCommandLine(kind, beatSample, config.HR));
    std::ifstream fin2(answerFileName);
    if (fin2.fail()) return {false, 0};
    fin2.imbue(std::locale::classic());
    return {true, answerSampleValue(fin2)};
}

}  // namespace

SamplerWindow samplerWindow(PointKind kind, double beatSample, double heartRate) {
    const ProbeWindow window = probeWindow(kind, beatSample, heartRate);
    return {"0:" + commandLineNumber(window.fromSeconds), "0:" + commandLineNumber(window.toSeconds)};
}

std::string samplerCommandLine(PointKind kind, double beatSample, double heartRate) {
    const SamplerWindow window = samplerWindow(kind, beatSample, heartRate);
    return std::string("rdsamp -p -s 0 -r 100 ") + "-f " + window.fromTime + " -t " + window.toTime +
           " >" + answerFileName;
}

ProbeResult getValJ(double beatSample, STAnaConfig config) {
    return probe(PointKind::J, beatSample, config);
}

ProbeResult getValSt(double beatSample, STAnaConfig config) {
    return probe(PointKind::ST, beatSample, config);
}

}  // namespace stana
