// Finding and reading a record's annotation file, RECORD.ANNOTATOR, through
// the WFDB search path that headers are found through.
#pragma once

#include "common/result.h"
#include "record/annotation.h"
#include "record/annotationReader.h"

#include <string>
#include <vector>

namespace record {

// The one rule for where the annotation file of a record lives: the record's
// name as it is given, folder part and all, then "." and the annotator
// ("sub/100", "st0" -> "sub/100.st0"). A tool that writes one writes it at
// this path from the current folder; a tool that reads one looks for this
// path in each folder of the WFDB path, so that with "." in WFDB (first, as
// WFDB's default path has it) it finds what was written.
std::string annotationFileName(const std::string& recordName, const std::string& annotator);

struct AnnotationFile {
    std::string path;  // as it was opened, for messages
    std::vector<Annotation> annotations;
};

// Looks for annotationFileName(recordName, annotator) in each search folder
// in turn (an absolute record name is looked up as it is) and opens the
// first one found, to be read one annotation at a time. When none is found
// and the record has a folder part, a file of the name without it in the
// current folder (another record's, as the rule goes) is named in the message.
common::Result<AnnotationReader> openAnnotationFile(const std::string& recordName,
                                                    const std::string& annotator,
                                                    const std::vector<std::string>& searchFolders);

// The same, read whole into memory.
common::Result<AnnotationFile> readAnnotationFile(const std::string& recordName,
                                                  const std::string& annotator,
                                                  const std::vector<std::string>& searchFolders);

}  // namespace record
