// Everything beatfile does between its command line and its output: opens
// the record and its annotations, picks the stretch and lists the beats.
// stlog makes its beats the same way.
#pragma once

#include "beatfile/beatList.h"
#include "common/result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beatfile {

// More than this share of the stretch's beats left out (no valid sample in
// the isoline window) is worth a warning: such a beat file hardly screens the
// record.
inline constexpr double leftOutShareWorthAWarning = 0.1;

// Which beats go into the beat file: those of the annotation file
// RECORD.ANNOTATOR within a stretch of the record.
struct BeatSource {
    std::string recordName;
    std::string annotator;
    std::optional<std::string> fromTime;  // the record's start when absent
    std::optional<std::string> toTime;    // the record's end when absent
};

struct BeatFileOutput {
    std::string text;                   // the beat file
    std::vector<std::string> warnings;  // one line each, for standard error
};

// The beat file and what is worth a warning about it. The record and the
// annotation file are looked up in searchFolders (see
// record/recordSearch.h). A beat past the record's end, or a stretch that is
// empty once the record resolves its times, fails.
common::Result<BeatFileOutput> makeBeatFileWithWarnings(
    const BeatSource& source, const std::vector<std::string>& searchFolders);

// The same beat records handed to take one at a time, none kept: the
// warnings. makeBeatFileWithWarnings' text is the records formatted in turn
// (appendBeatRecord).
common::Result<std::vector<std::string>> listBeatRecords(
    const BeatSource& source, const std::vector<std::string>& searchFolders, const BeatSink& take);

// The beat file handed to write in pieces of about beatFilePieceBytes, in
// order, as its beats are measured: nothing grows with the record's length.
// expect hears first what the file's size is likely to be, from the size of
// the annotation file (more than most beat files need). The warnings. On a
// failure the pieces handed out so far are part of a beat file that is not
// whole.
inline constexpr std::size_t beatFilePieceBytes = 128 * 1024;
common::Result<std::vector<std::string>> writeBeatFile(
    const BeatSource& source, const std::vector<std::string>& searchFolders,
    const std::function<void(std::int64_t bytes)>& expect,
    const std::function<void(std::string_view piece)>& write);

}  // namespace beatfile
