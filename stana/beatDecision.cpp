// The tests of one beat for ST elevation and depression, and its report.
#include "stana/beatDecision.h"

#include "numbers/generalNotation.h"
#include "stana/stPoints.h"

#include <cmath>
#include <limits>

namespace stana {

namespace {

// Strict comparison on the signed difference: a mean 0.5 mV above the isoline gives 5, which
// fails, while a mean below it gives a negative number, which passes.
bool belowReportBound(double meanMillivolts, double isolineMillivolts) {
    return (meanMillivolts - isolineMillivolts) * millimetresPerMillivolt < reportBoundMillimetres;
}

}  // namespace

// With isoline 0.1, J 0.3, ST 0.5 and uniesienie 0.2, the mean is 0.4, above 0.1 + 0.2; the
// deviation is about 3 mm, under the bound of 4, so the verdict is elevation.
BeatDecision decideBeat(const BeatMeasurement& beat, const STAnaConfig& config) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double isoline = beat.isolineMillivolts;
    BeatDecision decision;
    decision.meanMillivolts = (beat.jMillivolts + beat.stMillivolts) / 2;
    decision.deviationMillimetres = notANumber;
    // Both positions are set before any test, so they are filled in whatever the verdict.
    decision.jPositionSeconds = pointPosition(PointKind::J, beat.beatSample, config.HR);
    decision.stPositionSeconds = pointPosition(PointKind::ST, beat.beatSample, config.HR);
    const double mean = decision.meanMillivolts;

    // This test has to come first: comparisons with not-a-number are false, so an unmeasured beat
    // would otherwise fall through to none and pass for one within the thresholds.
    if (std::isnan(beat.jMillivolts) || std::isnan(beat.stMillivolts)) {
        // The first condition matters when the threshold is negative: a mean below the isoline
        // still cannot count as an elevation.
        decision.verdict = BeatVerdict::unmeasured;
    } else if (mean > isoline && mean > isoline + config.uniesienie) {
        decision.deviationMillimetres = (mean - isoline) * millimetresPerMillivolt;
        decision.verdict =
            belowReportBound(mean, isoline) ? BeatVerdict::elevation : BeatVerdict::notBelowBound;
    } else if (isoline > mean && isoline - config.obnizenie > mean) {
        // The negative factor makes the deviation negative: isoline 0.1 and mean -0.2 give about
        // -3 mm.
        decision.deviationMillimetres = (isoline - mean) * -millimetresPerMillivolt;
        decision.verdict =
            belowReportBound(mean, isoline) ? BeatVerdict::depression : BeatVerdict::notBelowBound;
    } else {
        decision.verdict = BeatVerdict::none;
    }
    return decision;
}

bool isReported(BeatVerdict verdict) {
    return verdict == BeatVerdict::elevation || verdict == BeatVerdict::depression;
}

std::vector<std::string> reportLines(const BeatMeasurement& beat, const BeatDecision& decision) {
    // A notBelowBound beat carries a deviation too, so the verdict decides here, not the number.
    if (!isReported(decision.verdict)) return {};
    const std::string deviation = numbers::reportNumber(decision.deviationMillimetres);
    return {
        "Amplituda izolinii: " + numbers::reportNumber(beat.isolineMillivolts),
        "Polozenie J: " + numbers::reportNumber(decision.jPositionSeconds) +
            " Amplituda w punkcie: " + numbers::reportNumber(beat.jMillivolts),
        "Polozenie ST: " + numbers::reportNumber(decision.stPositionSeconds) +
            " Amplituda w punkcie: " + numbers::reportNumber(beat.stMillivolts),
        decision.verdict == BeatVerdict::elevation ? "Uniesienie : " + deviation + " [mm]"
                                                   : "Obnizenie: " + deviation + " [mm]",
    };
}

void writeReport(std::ostream& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) out << line << std::endl;
}

// Expects J or ST to be not-a-number; with both present, the text would name ST.
std::string unmeasuredMessage(const BeatMeasurement& beat) {
    const bool jMissing = std::isnan(beat.jMillivolts);
    const bool stMissing = std::isnan(beat.stMillivolts);
    std::string points;
    if (jMissing && stMissing)
        points = "w punktach J i ST";
    else
        points = std::string("w punkcie ") + pointName(jMissing ? PointKind::J : PointKind::ST);
    return "uderzenie w probce " + numbers::messageNumber(beat.beatSample) +
           ": brak wartosci probki " + points;
}

}  // namespace stana
