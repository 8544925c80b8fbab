// Reads an annotation file found through the WFDB search path.
#include "record/annotationFile.h"

#include "record/byteFile.h"
#include "record/platform.h"
#include "record/recordSearch.h"

namespace record {

Result<AnnotationFile> readAnnotationFile(const std::string& recordName, const std::string& annotator,
                                          const std::vector<std::string>& searchFolders) {
    const std::string fileName = recordName + "." + annotator;
    const bool absolute = platform::isAbsolutePath(recordName);
    std::vector<std::string> candidates;
    if (absolute) {
        candidates.push_back(fileName);
    } else {
        for (const std::string& folder : searchFolders) candidates.push_back(joinPath(folder, fileName));
    }
    for (const std::string& path : candidates) {
        if (fileState(path) == FileState::missing) continue;
        const Result<std::string> bytes = readWholeFile(path);
        if (!bytes) return failure(bytes.error);
        Result<std::vector<Annotation>> annotations = parseAnnotations(*bytes, path);
        if (!annotations) return failure(annotations.error);
        return success(AnnotationFile{path, std::move(*annotations)});
    }
    if (absolute) return failure("cannot find " + fileName);
    std::string searched;
    for (const std::string& folder : searchFolders) searched += (searched.empty() ? "" : ", ") + folder;
    return failure("cannot find " + fileName + " in the WFDB path (" + searched + ")");
}

}  // namespace record
