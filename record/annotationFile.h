// Finding and reading a record's annotation file, RECORD.ANNOTATOR, through
// the WFDB search path that headers are found through.
#pragma once

#include "record/annotation.h"
#include "record/result.h"

#include <string>
#include <vector>

namespace record {

struct AnnotationFile {
    std::string path;  // as it was opened, for messages
    std::vector<Annotation> annotations;
};

// Looks for recordName + "." + annotator in each search folder in turn (an
// absolute record name is looked up as it is) and reads the first one found.
Result<AnnotationFile> readAnnotationFile(const std::string& recordName, const std::string& annotator,
                                          const std::vector<std::string>& searchFolders);

}  // namespace record
