// The command line of beatfile: which record and annotator to read, which
// stretch of the record, and where the beat file goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace beatfile {

// What -h and --help print: the usage line, the options, the output and the
// exit statuses.
inline constexpr const char* helpText =
    "usage: beatfile -r RECORD -a ANNOTATOR [-f TIME] [-t TIME] [-o FILE]\n"
    "Writes the beat file that stana reads (100.qrs) from a record and its beat\n"
    "annotations: one line a beat, six numbers.\n"
    "  -r RECORD     record to read; RECORD.hea is searched in the folders of $WFDB\n"
    "  -a ANNOTATOR  the annotation file RECORD.ANNOTATOR (MIT format, such as 100.atr)\n"
    "  -f TIME       only beats from this time on (default: the record's start)\n"
    "  -t TIME       only beats before this time (default: the record's end)\n"
    "  -o FILE       write the beat file to FILE (default: standard output)\n"
    "  -h, --help    this text\n"
    "TIME: [[h:]m:]s (seconds may have a fraction), sN (sample N), e (the end).\n"
    "A line: beat number (from 1, counting every beat of the file), isoline in mV\n"
    "(median of signal 0 from 96 to 64 ms before the beat), the beat's sample, the\n"
    "RR interval in samples (0 for the first beat), the annotation code, and signal 0\n"
    "at the beat minus the isoline in mV.\n"
    "Warnings go to standard error when many beats cannot be measured.\n"
    "Exit status: 0 done, 1 a mistake on the command line (also an empty stretch),\n"
    "2 the record or the annotations cannot be read, or a beat lies past the\n"
    "record's end.";

struct Options {
    std::string recordName;                 // -r
    std::string annotator;                  // -a: the annotation file is RECORD.ANNOTATOR
    std::optional<std::string> fromTime;    // -f: the record's start when absent
    std::optional<std::string> toTime;      // -t: the record's end when absent
    std::optional<std::string> outputPath;  // -o: standard output when absent
    bool helpWanted = false;                // -h or --help: print the help and stop
};

// arguments without the program name. Each option but -h takes one value
// and may be given once; -r and -a are needed unless -h is given. -f and -t
// that ask for an empty stretch, as far as the times alone show, are refused.
common::Result<Options> parseOptions(const std::vector<std::string>& arguments);

}  // namespace beatfile
