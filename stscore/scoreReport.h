// The text that stscore prints: a table for people and, as its last line,
// one summary line for scripts. Numbers are written digit by digit from
// integers, so the text is the same under any locale.
#pragma once

#include "stscore/episodeScore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace stscore {

struct ReportContext {
    std::string recordName;
    int signal = 0;
    std::string signalDescription;  // from the header; may be empty
    double samplingFrequency = 250.0;
    std::int64_t startSample = 0;
    std::optional<std::int64_t> endSample;  // given only when an end was asked for
    std::string referencePath;              // the annotation files as they were opened
    std::string testPath;
};

// samples / frequency in seconds with three decimals: "512.400".
std::string formatSeconds(std::int64_t samples, double samplingFrequency);

// A sample's time as h:mm:ss.sss, which the tools' -f reads back: "0:05:12.000".
std::string formatClockTime(std::int64_t sample, double samplingFrequency);

// part / whole as a percentage with one decimal, "85.4"; "n/a" when whole is 0.
std::string formatPercent(std::int64_t part, std::int64_t whole);

// "episode Se 9/10 +P 9/11, duration Se 512.400/600.000 s +P 512.400/700.000 s"
std::string formatSummaryLine(const ScoreFigures& figures, double samplingFrequency);

// The whole report, ending in the summary line and a line end.
std::string formatReport(const ReportContext& context, const ScoreFigures& figures);

}  // namespace stscore
