// Finding a record's header through the WFDB search path: the folders named in
// the WFDB environment variable, or the current folder when it is unset.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// Name of the environment variable that holds the search path.
inline constexpr const char* searchPathVariable = "WFDB";
inline constexpr const char* headerSuffix = ".hea";
inline constexpr const char* currentFolder = ".";

// The folders of a WFDB value, in order: entries separated by blanks or by
// the platform's separator (':' on POSIX, ';' on Windows); an empty entry or
// "." is the current folder, given as ".".
std::vector<std::string> splitSearchPath(std::string_view value);

// The folders of the WFDB variable of this process's environment; the current
// folder alone when it is unset.
std::vector<std::string> searchFoldersFromEnvironment();

// folder/name, or name alone for the current folder.
std::string joinPath(const std::string& folder, const std::string& name);

struct FoundFile {
    std::string path;      // as it was opened
    std::string contents;  // read in binary mode
};

// A header is a few lines a signal: one larger than this is no header.
inline constexpr std::int64_t maxHeaderBytes = 16 * 1024 * 1024;

// Looks for recordName + suffix (".hea", ".atr") in each folder in turn and
// gives the path of the first one found, without opening it.
common::Result<std::string> locateRecordFile(const std::string& recordName,
                                             const std::string& suffix,
                                             const std::vector<std::string>& searchFolders);

// Looks for recordName + suffix (".hea", ".atr") in each folder in turn and
// reads the first one found, of at most sizeLimit bytes. A record name may hold a folder part,
// "data/100"; an absolute one is looked up as it is.
common::Result<FoundFile> findRecordFile(
    const std::string& recordName, const std::string& suffix,
    const std::vector<std::string>& searchFolders,
    std::int64_t sizeLimit = std::numeric_limits<std::int64_t>::max());

struct FoundHeader {
    std::string path;          // of RECORD.hea, as it was opened
    std::string signalFolder;  // the header's folder: signal files are found there
    std::string text;          // the header's contents
};

// findRecordFile for the header, of at most maxHeaderBytes.
common::Result<FoundHeader> findHeader(const std::string& recordName,
                                       const std::vector<std::string>& searchFolders);

}  // namespace record
