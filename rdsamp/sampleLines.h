// The text of rdsamp's output: one line per sample, the time or sample number
// first, then the value of each selected signal, and the column headings
// that -v asks for.
#pragma once

#include "rdsamp/options.h"
#include "record/header.h"
#include "record/recordClock.h"
#include "record/signalReader.h"

#include <string>
#include <vector>

namespace rdsamp {

struct LineLayout {
    OutputUnits units = OutputUnits::digital;
    TimeFormat time = TimeFormat::seconds;  // under -p and -P only
    bool csv = false;
    record::RecordClock clock;  // for TimeFormat::timeAndDate
};

LineLayout lineLayoutOf(const Options& options, const record::RecordClock& clock);

// Appends one line for each sample of window to out. Fields are separated
// by tabs, or by commas under csv, where nothing is padded.
//   digital:            "%15lld" sample number, "%7d" values; invalid samples as -32768
//   physical:           the time, "%7.3f" values; invalid samples as "-" in 7 columns
//   physicalMoreDigits: the time, "%15.8f" values; invalid samples as "-" in 15 columns
// The time: seconds "%15.3f", minutes "%15.5f", hours "%15.7f", sample
// intervals "%15lld", elapsed "29:59.003" and time of day
// "[08:26:04.008 26/10/1994]" right-aligned in 15 columns (quoted under csv).
void appendSampleLines(std::string& out, const LineLayout& layout,
                       const record::RecordHeader& header, const record::DigitalWindow& window);

// The tab-separated lines of units with the time in seconds, the lines that
// stana's probe reads (and that stlog reproduces).
void appendSampleLines(std::string& out, OutputUnits units, const record::RecordHeader& header,
                       const record::DigitalWindow& window);

// The lines of -v: the columns' names (the signals' descriptions), and under
// -p and -P their units, "(mV)" (under csv 'mV').
std::string headingLines(const LineLayout& layout, const record::RecordHeader& header,
                         const std::vector<int>& signals);

}  // namespace rdsamp
