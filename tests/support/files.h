// Whole-file reads and writes for test fixtures, byte for byte.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// Writes a script and makes it executable, for fake programs put on PATH.
void writeExecutable(const std::filesystem::path& path, std::string_view script);
// The names of the entries in folder, to see what a run left behind.
std::set<std::string> namesIn(const std::filesystem::path& folder);
// One word of an MIT annotation file: the code in the high 6 bits, the time
// step in the low 10, low byte first.
std::string annotationWord(int code, int step);

}  // namespace testsupport
