// How paths are written on Windows and on POSIX systems: the few facts of the
// record library that differ between the two, kept in one spot.
#pragma once

#include <string_view>

namespace record::platform {

#ifdef _WIN32
inline constexpr char searchPathSeparator = ';';  // ':' follows a drive letter there
#else
inline constexpr char searchPathSeparator = ':';
#endif

// True for a path that names a folder separator: '/' everywhere, '\\' on Windows.
bool isFolderSeparator(char c);

// True for a path that does not depend on the current folder ("/data/100",
// and on Windows "C:\data\100" or "\\server\share\100").
bool isAbsolutePath(std::string_view path);

}  // namespace record::platform
