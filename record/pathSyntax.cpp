// Path rules of Windows and of POSIX systems.
#include "record/pathSyntax.h"

namespace record::platform {

bool isFolderSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool isAbsolutePath(std::string_view path) {
    if (!path.empty() && isFolderSeparator(path.front())) return true;
#ifdef _WIN32
    const bool driveLetter =
        path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (driveLetter) return true;
#endif
    return false;
}

}  // namespace record::platform
