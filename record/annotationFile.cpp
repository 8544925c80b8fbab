// Reads an annotation file found through the WFDB search path.
#include "record/annotationFile.h"

#include "record/recordSearch.h"

namespace record {

Result<AnnotationFile> readAnnotationFile(const std::string& recordName, const std::string& annotator,
                                          const std::vector<std::string>& searchFolders) {
    const Result<FoundFile> found = findRecordFile(recordName, "." + annotator, searchFolders);
    if (!found) return failure(found.error);
    Result<std::vector<Annotation>> annotations = parseAnnotations(found->contents, found->path);
    if (!annotations) return failure(annotations.error);
    return success(AnnotationFile{found->path, std::move(*annotations)});
}

}  // namespace record
