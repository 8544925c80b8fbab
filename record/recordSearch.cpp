// The WFDB search path: which folders to try, in which order, and the header
// found in the first of them that has one.
#include "record/recordSearch.h"

#include "files/byteFile.h"
#include "common/messageText.h"
#include "files/osFile.h"
#include "record/pathSyntax.h"

#include <cstdlib>

namespace record {

using common::failure;
using common::Result;
using common::success;

namespace {

bool isPathBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The folder part of path ("data/100.hea" -> "data"), or "." when it has none.
std::string folderOf(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (platform::isFolderSeparator(path[i - 1]))
            return i == 1 ? path.substr(0, 1) : path.substr(0, i - 1);
    }
    return currentFolder;
}

}  // namespace

std::vector<std::string> splitSearchPath(std::string_view value) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find(platform::searchPathSeparator, start);
        const std::string_view entry =
            value.substr(start, end == std::string_view::npos ? end : end - start);
        // Within an entry, blanks separate folders too; an entry with no
        // folder in it stands for the current one.
        bool anyFolder = false;
        std::size_t pos = 0;
        while (pos < entry.size()) {
            while (pos < entry.size() && isPathBlank(entry[pos])) ++pos;
            const std::size_t wordStart = pos;
            while (pos < entry.size() && !isPathBlank(entry[pos])) ++pos;
            if (pos > wordStart) {
                folders.emplace_back(entry.substr(wordStart, pos - wordStart));
                anyFolder = true;
            }
        }
        if (!anyFolder) folders.emplace_back(currentFolder);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return folders;
}

std::vector<std::string> searchFoldersFromEnvironment() {
    const char* value = std::getenv(searchPathVariable);
    if (!value) return {currentFolder};
    return splitSearchPath(value);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == currentFolder) return name;
    if (platform::isFolderSeparator(folder.back())) return folder + name;
    return folder + "/" + name;
}

namespace {

// The paths recordName + suffix may have, in the order they are tried.
std::vector<std::string> candidatePaths(const std::string& recordName, const std::string& suffix,
                                        const std::vector<std::string>& searchFolders) {
    const std::string fileName = recordName + suffix;
    std::vector<std::string> candidates;
    if (platform::isAbsolutePath(recordName)) {
        candidates.push_back(fileName);
    } else {
        for (const std::string& folder : searchFolders)
            candidates.push_back(joinPath(folder, fileName));
    }
    return candidates;
}

std::string notFound(const std::string& recordName, const std::string& suffix,
                     const std::vector<std::string>& searchFolders) {
    const std::string fileName = recordName + suffix;
    if (platform::isAbsolutePath(recordName)) return "cannot find " + common::printable(fileName);
    std::string searched;
    std::string withCurrentFolder = currentFolder;
    bool currentFolderSearched = false;
    for (const std::string& folder : searchFolders) {
        searched += (searched.empty() ? "" : ", ") + folder;
        withCurrentFolder += " " + folder;
        currentFolderSearched = currentFolderSearched || folder == currentFolder;
    }
    std::string message = "cannot find " + common::printable(fileName) + " in the WFDB path (" +
                          common::printable(searched) + ")";
    // A WFDB set to the records' folder alone leaves out the folder that the
    // tools write their annotation files into: say so where it is the cause.
    if (!currentFolderSearched && files::fileState(fileName) == files::FileState::present)
        message += "; it is in the current folder, which WFDB leaves out: add . to WFDB, WFDB=\"" +
                   common::printable(withCurrentFolder) + "\"";
    return message;
}

}  // namespace

Result<std::string> locateRecordFile(const std::string& recordName, const std::string& suffix,
                                     const std::vector<std::string>& searchFolders) {
    if (recordName.empty()) return failure("no record name");
    for (const std::string& path : candidatePaths(recordName, suffix, searchFolders))
        if (files::fileState(path) == files::FileState::present) return success(path);
    return failure(notFound(recordName, suffix, searchFolders));
}

Result<FoundFile> findRecordFile(const std::string& recordName, const std::string& suffix,
                                 const std::vector<std::string>& searchFolders,
                                 std::int64_t sizeLimit) {
    if (recordName.empty()) return failure("no record name");
    // Each candidate is opened rather than looked at first: the open says
    // what is there. What counts as found is what locateRecordFile finds.
    for (const std::string& path : candidatePaths(recordName, suffix, searchFolders)) {
        const files::osFile::OpenedFile opened = files::osFile::openRegularForReading(path);
        if (opened.kind == files::osFile::PathKind::missing ||
            opened.kind == files::osFile::PathKind::folder)
            continue;
        Result<std::string> contents = files::readWholeFile(path, opened, sizeLimit);
        if (!contents) return failure(contents.error);
        return success(FoundFile{path, std::move(*contents)});
    }
    return failure(notFound(recordName, suffix, searchFolders));
}

Result<FoundHeader> findHeader(const std::string& recordName,
                               const std::vector<std::string>& searchFolders) {
    Result<FoundFile> found =
        findRecordFile(recordName, headerSuffix, searchFolders, maxHeaderBytes);
    if (!found) return failure(found.error);
    return success(FoundHeader{found->path, folderOf(found->path), std::move(found->contents)});
}

}  // namespace record
