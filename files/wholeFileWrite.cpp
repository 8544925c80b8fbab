// Whole-file writes through FileReplacement. Kept apart from byteFile.cpp so
// that a program that only reads records links neither this nor the
// filesystem library.
#include "files/byteFile.h"

#include "files/fileReplacement.h"

namespace files {

common::Status writeWholeFile(const std::string& path, std::string_view bytes) {
    FileReplacement file(path);
    file.write(bytes);
    return file.finish();
}

}  // namespace files
