// Whole-file reads and writes for test fixtures, byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// Writes a script and makes it executable, for fake programs put on PATH.
void writeExecutable(const std::filesystem::path& path, std::string_view script);
// One word of an MIT annotation file: the code in the high 6 bits, the time
// step in the low 10, low byte first.
std::string annotationWord(int code, int step);

}  // namespace testsupport
