// Reads an annotation file found through the WFDB search path.
#include "record/annotationFile.h"

#include "files/byteFile.h"
#include "common/messageText.h"
#include "record/pathSyntax.h"
#include "record/recordSearch.h"

namespace record {

using common::failure;
using common::Result;
using common::success;

namespace {

// "sub/100" -> "100"; a name without a folder part as it is.
std::string withoutFolder(const std::string& recordName) {
    for (std::size_t i = recordName.size(); i > 0; --i)
        if (platform::isFolderSeparator(recordName[i - 1])) return recordName.substr(i);
    return recordName;
}

}  // namespace

std::string annotationFileName(const std::string& recordName, const std::string& annotator) {
    return recordName + "." + annotator;
}

Result<AnnotationReader> openAnnotationFile(const std::string& recordName,
                                            const std::string& annotator,
                                            const std::vector<std::string>& searchFolders) {
    const Result<std::string> path = locateRecordFile(recordName, "." + annotator, searchFolders);
    if (path) return AnnotationReader::open(*path);
    // Tools once wrote sub/100's annotation file as 100.st0 in the current
    // folder: a reader that finds only that one says why it is not taken.
    const std::string bare = withoutFolder(recordName);
    const std::string bareFile = annotationFileName(bare, annotator);
    if (bare != recordName && !platform::isAbsolutePath(recordName) &&
        files::fileState(bareFile) == files::FileState::present)
        return failure(path.error + "; " + common::printable(bareFile) +
                       " in the current folder is record " + common::printable(bare) +
                       "'s: the annotation file of record " + common::printable(recordName) +
                       " is " + common::printable(annotationFileName(recordName, annotator)));
    return failure(path.error);
}

Result<AnnotationFile> readAnnotationFile(const std::string& recordName,
                                          const std::string& annotator,
                                          const std::vector<std::string>& searchFolders) {
    Result<AnnotationReader> reader = openAnnotationFile(recordName, annotator, searchFolders);
    if (!reader) return failure(reader.error);
    AnnotationFile file{reader->sourceName(), {}};
    for (;;) {
        Result<std::optional<PlacedAnnotation>> next = reader->next();
        if (!next) return failure(next.error);
        if (!*next) return success(std::move(file));
        file.annotations.push_back(std::move((*next)->annotation));
    }
}

}  // namespace record
