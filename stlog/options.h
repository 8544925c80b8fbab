// The command line of stlog: the record, where the beats come from, the four
// settings of the screener's dialogue, an optional stretch of the record and
// where the log and the picture go.
#pragma once

#include "common/result.h"
#include "stana/stAnaConfig.h"
#include "stlog/csvLog.h"
#include "stmeasure/adaptiveMethod.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace stlog {

// Strips drawn when --strips is not given: enough to see what kind of beats
// were reported, few enough for a picture that opens at once.
inline constexpr std::size_t defaultMaxStrips = 24;

// How beats are measured: as the screener measures them, or on an average
// beat that adapts to the record (see docs/stlog.md).
enum class Method { stana, adaptive };

// The adaptive method's thresholds when --elevation and --depression are not given, mV.
inline constexpr double adaptiveDefaultThresholdMillivolts = 0.1;

// Where the reference level of the relative deviation comes from: the first
// 30 s measured (the European ST-T Database's convention), the median over the
// whole record (for a record that may begin inside an episode), or a given level.
enum class ReferenceLevel { start, wholeRecord, given };

struct Options {
    Method method = Method::stana;  // --method stana|adaptive
    // -s: number from 0 or description; with the adaptive method also several,
    // separated by commas, or all.
    std::string signal = "0";

    std::string recordName;                    // -r
    std::optional<std::string> beatFile;       // -q FILE: a beat file as stana reads it
    std::optional<std::string> annotator;      // -a ANNOTATOR: beats made from RECORD.ANNOTATOR
    stana::STAnaConfig settings;               // --elevation (-u), --depression (-o), --slope, --hr
    std::optional<std::string> fromTime;       // -f TIME: beats from here
    std::optional<std::string> toTime;         // -t TIME: beats before this
    std::optional<std::string> csvPath;        // --csv FILE: standard output when absent
    std::optional<std::string> svgPath;        // --svg FILE: no picture when absent
    std::size_t maxStrips = defaultMaxStrips;  // --strips N
    CsvNumbers csvNumbers = CsvNumbers::exact;  // --round: CsvNumbers::rounded
    bool helpWanted = false;                    // -h or --help
    // The adaptive method only:
    std::optional<std::string> episodesAnnotator;  // --episodes ANNOTATOR: RECORD.ANNOTATOR
    std::optional<double> stOffsetMilliseconds;    // --st-offset MS: ST point after J
    std::size_t averageBeats = 16;                 // --average N
    // --reference: the reference level of the relative deviation.
    ReferenceLevel reference = ReferenceLevel::start;
    std::optional<double> referenceMillivolts;  // --reference MV: this level
    bool heartRateGiven = false;                // --hr was given
    // --fiducials: with several signals, the QRS's bounds from all of them or from each.
    stmeasure::FiducialRule fiducials = stmeasure::FiducialRule::joint;
    // --reference-episodes ANNOTATOR: RECORD.ANNOTATOR's episodes drawn in the picture.
    std::optional<std::string> referenceEpisodesAnnotator;
};

// arguments without the program name. -r and one of -q and -a are needed;
// with the screener's method also --elevation, --depression (or their older
// spellings -u and -o) and --hr; --slope is carried, as the screener carries
// it, and defaults to 0. The adaptive method's thresholds default to 0.1 mV,
// its heart rate to the RR intervals'. -f and -t that ask
// for an empty stretch, as far as the times alone show, are refused.
common::Result<Options> parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

}  // namespace stlog
