// How a beat's two failed probes are told apart from a beat that fails alone.
#include "stana/probeFailure.h"

#include <cmath>

namespace stana {

namespace {

// Tested with isnan because not-a-number equals nothing, itself included. An interrupted probe
// keeps millivolts at 0, so it counts here as having a value and leads to no shared cause.
bool noValue(const ProbeResult& probe) { return std::isnan(probe.millivolts); }

}  // namespace

bool operator==(const BeatFailure& a, const BeatFailure& b) {
    return a.cause == b.cause && a.exitStatus == b.exitStatus;
}

BeatFailure beatFailure(const ProbeResult& j, const ProbeResult& st) {
    if (!noValue(j) || !noValue(st)) return {};
    const platform::CommandEnd jEnd = j.sampler.end;
    if (jEnd != st.sampler.end) return {};
    if (jEnd == platform::CommandEnd::notFound) return {SharedCause::samplerNotFound, 0};
    const int status = j.sampler.exitStatus;
    // Status 0 on both probes means the sampler ended normally yet gave no value, which concerns
    // this beat alone. Statuses 2 and 2 give samplerFailed, 1 and 2 give none.
    if (jEnd == platform::CommandEnd::exited && status != 0 && status == st.sampler.exitStatus)
        return {SharedCause::samplerFailed, status};
    return {};
}

// Any cause but samplerNotFound gets the second text, none included, so the caller must rule out
// none first.
std::string sharedCauseMessage(const BeatFailure& failure) {
    if (failure.cause == SharedCause::samplerNotFound)
        return "nie znaleziono programu rdsamp, zadne uderzenie nie moze byc zmierzone: "
               "dodaj do PATH katalog, w ktorym jest rdsamp";
    return "rdsamp nie podal wartosci probki juz dla pierwszego uderzenia (kod wyjscia " +
           std::to_string(failure.exitStatus) +
           "), zapewne nie znajduje rekordu 100: ustaw WFDB na katalog z plikami 100.hea i "
           "100.dat; skanowanie przerwane";
}

}  // namespace stana
