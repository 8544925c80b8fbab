// The lines the bench prints: a source's QRS end and onset figures, and the
// goals the pooled figures are held against.
#pragma once

#include "bench/fiducialErrors.h"

#include <string>
#include <vector>

namespace bench {

// The column heads of sourceLine.
std::string tableHead();

// "sel100    ours     30 | J ... | onset ...", without a newline: the
// errors' count, median, mean absolute error, SD and shares within 8 and 20 ms.
std::string sourceLine(const std::string& record, const std::string& source, int marked,
                       const SourceErrors& errors);

// A lead's median ST error, as leadsLine counts it.
struct LeadSt {
    std::string record;
    int signal = 0;
    std::size_t beats = 0;
    double medianMv = 0;
};

// The ST error's bound on a lead's median, in mV: 25 uV.
constexpr double stBoundMv = 0.025;

// "ST leads beyond 25 uV: 3 of 92 (3.3 %), per-lead median error median ... MAE ...".
std::string leadsLine(const std::vector<LeadSt>& leads);

// The goal lines of one of our sources, each ending in "met" or "not met":
// QRS end and onset MAE at most 10 ms and SD at most 12 ms, and at most 8 % of
// leads with a median ST error beyond 25 uV.
std::string goalLines(const std::string& source, const SourceErrors& pooled,
                      const std::vector<LeadSt>& leads);

}  // namespace bench
