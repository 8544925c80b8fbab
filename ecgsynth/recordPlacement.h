// Putting a finished record into its folder in place of an older one. A
// record is several files, and no file system renames several files at once;
// so the older record's files are first moved aside, then the new ones moved
// in, the header last. A failure at any step moves back what had moved, so
// the folder holds either the older record whole or the new one whole.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"

namespace ecgsynth {

// Every suffix that ecgsynth writes after a record's name, with either profile:
// files of an older record under these names are replaced or removed, so no
// stale truth file outlives the record it describes.
inline constexpr const char* recordFileSuffixes[] = {".dat", ".atr", ".qrs", ".truth.csv",
                                                     ".ste", ".stn", ".hea"};

// Whether a run may replace a record that ecgsynth did not write (one whose
// header does not say "made by: ecgsynth", or files of the record's names
// without such a header): a real record must not be lost to a demo by a
// folder named wrongly.
enum class Replacing { ownRecordsOnly, anyRecord };

// The files of the record recordName in folder that a run would replace and
// that ecgsynth did not write; none when there are none or ecgsynth wrote them.
std::vector<std::string> foreignRecordFiles(const std::filesystem::path& folder,
                                            const std::string& recordName);

// One rename; a parameter so that the tests can make any step fail.
using RenameStep = std::function<std::error_code(const std::filesystem::path& from,
                                                 const std::filesystem::path& to)>;
std::error_code renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// A run that was killed in the middle of a replacement leaves the older
// record's files in the folder .NAME.previous: this puts them back, so the
// folder again holds the older record whole (a no-op when nothing is left).
// Every run starts with it, before it makes its scratch folder.
common::Status recoverCutShortReplacement(const std::filesystem::path& folder,
                                          const std::string& recordName,
                                          const RenameStep& rename = renameFile);

// The folder for the files of a run on recordName inside folder, left empty
// (a leftover of a run that was cut short is removed).
std::filesystem::path scratchFolder(const std::filesystem::path& folder,
                                    const std::string& recordName);
common::Status makeScratchFolder(const std::filesystem::path& scratch);

// Moves scratch/NAME for every name of names (in that order; the header
// last) to folder/NAME, replacing the record recordName there as above, and
// removes the scratch folder whatever happens.
common::Status placeRecordFiles(const std::filesystem::path& folder,
                                const std::filesystem::path& scratch, const std::string& recordName,
                                const std::vector<std::string>& names,
                                const RenameStep& rename = renameFile);

}  // namespace ecgsynth
