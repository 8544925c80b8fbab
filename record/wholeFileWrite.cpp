// Whole-file writes that replace a file whole or not at all: the bytes go to
// a fresh file beside it, renamed over it once they are all written. Kept
// apart from byteFile.cpp so that a program that only reads records links
// neither this nor the filesystem library.
#include "record/byteFile.h"

#include "record/osFile.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace record {

using common::failure;
using common::Status;
using common::success;


namespace {

Status writeInto(const std::filesystem::path& file, const std::string& shownPath,
                 std::string_view bytes) {
    const osFile::Handle out = osFile::createForWriting(file.u8string());
    if (out == osFile::invalidHandle) return failure("cannot create " + shownPath);
    // Placed at once, the bytes need no placing when the file replaces
    // another (see reserveSize).
    osFile::reserveSize(out, static_cast<std::int64_t>(bytes.size()));
    const bool written = osFile::writeAll(out, bytes.data(), bytes.size());
    if (!osFile::close(out) || !written) return failure("cannot write " + shownPath);
    return success();
}

// Beside the file, so that the rename stays within one file system, under a
// name that nothing holds yet (the clock makes two writers unlikely to meet).
std::filesystem::path freshNameBeside(const std::filesystem::path& file) {
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    std::error_code error;
    std::filesystem::path candidate;
    for (unsigned long long attempt = 0;; ++attempt) {
        candidate = file;
        candidate += ".tmp" + std::to_string((ticks + attempt) % 1000000000ull);
        // A name that cannot even be looked at (no permission) is left to the
        // create that follows, which fails and says so.
        const std::filesystem::file_type type =
            std::filesystem::symlink_status(candidate, error).type();
        if (type == std::filesystem::file_type::not_found ||
            type == std::filesystem::file_type::none)
            return candidate;
    }
}

}  // namespace

Status writeWholeFile(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);
    std::error_code error;
    const fs::file_type type = fs::symlink_status(file, error).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found)
        return writeInto(file, path, bytes);

    const fs::path partial = freshNameBeside(file);
    if (const Status written = writeInto(partial, path, bytes); !written) {
        fs::remove(partial, error);
        return written;
    }
    // The file replaced keeps its permissions.
    if (type == fs::file_type::regular)
        fs::permissions(partial, fs::status(file, error).permissions(), error);
    fs::rename(partial, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return failure("cannot replace " + path);
    }
    return success();
}

}  // namespace record
