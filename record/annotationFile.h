// Finding and reading a record's annotation file, RECORD.ANNOTATOR, through
// the WFDB search path that headers are found through.
#pragma once

#include "common/result.h"
#include "record/annotation.h"
#include "record/annotationReader.h"

#include <string>
#include <vector>

namespace record {

struct AnnotationFile {
    std::string path;  // as it was opened, for messages
    std::vector<Annotation> annotations;
};

// Looks for recordName + "." + annotator in each search folder in turn (an
// absolute record name is looked up as it is) and opens the first one found,
// to be read one annotation at a time.
common::Result<AnnotationReader> openAnnotationFile(const std::string& recordName,
                                                    const std::string& annotator,
                                                    const std::vector<std::string>& searchFolders);

// The same, read whole into memory.
common::Result<AnnotationFile> readAnnotationFile(const std::string& recordName,
                                                  const std::string& annotator,
                                                  const std::vector<std::string>& searchFolders);

}  // namespace record
