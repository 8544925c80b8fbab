// The exit statuses of every tool, named once. rdsamp, ecgsynth, beatfile,
// stlog and stscore share one meaning of each number; stana gives the same
// numbers the screener's own meanings, and adds the shells' status for Ctrl-C.
#pragma once

namespace common {

inline constexpr int successStatus = 0;
// A bad command line: an unknown option, a missing or bad value, or a stretch
// that the record shows to be empty.
inline constexpr int usageErrorStatus = 1;
// The record, its annotations or beats cannot be read, or an output cannot be written.
inline constexpr int dataErrorStatus = 2;

// stana's: a complete run is successStatus.
// Settings not read, a bad argument, a file could not be opened, or another stana in the folder.
inline constexpr int inputUnavailableStatus = 1;
// A beat unmeasured, a beat-file entry not a number, or the report could not be written.
inline constexpr int somethingMissedStatus = 2;
inline constexpr int interruptedStatus = 130;  // the shells' status for a run ended by Ctrl-C

}  // namespace common
