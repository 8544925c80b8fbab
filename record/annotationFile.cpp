// Reads an annotation file found through the WFDB search path.
#include "record/annotationFile.h"

#include "record/recordSearch.h"

namespace record {

using common::failure;
using common::Result;
using common::success;


Result<AnnotationReader> openAnnotationFile(const std::string& recordName,
                                            const std::string& annotator,
                                            const std::vector<std::string>& searchFolders) {
    const Result<std::string> path = locateRecordFile(recordName, "." + annotator, searchFolders);
    if (!path) return failure(path.error);
    return AnnotationReader::open(*path);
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
