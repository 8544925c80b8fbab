// Files read through std::ifstream in binary mode, so that Windows never
// turns "\r\n" into "\n" inside sample bytes.
#include "record/byteFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace record {

FileState fileState(const std::string& path) {
    // A folder that happens to carry a record file's name is not that file:
    // the search goes on to the next folder.
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::u8path(path), error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status)
               ? FileState::present
               : FileState::missing;
}

Result<bool> checkRegularFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::u8path(path), error);
    // A missing file is left to the open that follows, which names it.
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        return success(true);
    return failure(path + " is not a regular file");
}

Result<std::string> readWholeFile(const std::string& path, std::int64_t sizeLimit) {
    if (const Result<bool> regular = checkRegularFile(path); !regular) return failure(regular.error);
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (!in) return failure("cannot open " + path);
    const auto tooLarge = [&] {
        return failure(path + " is larger than " + std::to_string(sizeLimit) + " bytes");
    };
    // istream::read turns a failing read into a stream state; iterating the
    // buffer directly would let the library's exception escape.
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::uint64_t>(bytes.size()) > static_cast<std::uint64_t>(sizeLimit))
            return tooLarge();
    }
    if (in.bad()) return failure("cannot read " + path);
    return success(std::move(bytes));
}

namespace {

Result<bool> writeInto(const std::filesystem::path& file, const std::string& shownPath,
                       std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return failure("cannot create " + shownPath);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return failure("cannot write " + shownPath);
    return success(true);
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
        const std::filesystem::file_type type = std::filesystem::symlink_status(candidate, error).type();
        if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none)
            return candidate;
    }
}

}  // namespace

Result<bool> writeWholeFile(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);
    std::error_code error;
    const fs::file_type type = fs::symlink_status(file, error).type();
    if (type != fs::file_type::regular && type != fs::file_type::not_found)
        return writeInto(file, path, bytes);

    const fs::path partial = freshNameBeside(file);
    if (const Result<bool> written = writeInto(partial, path, bytes); !written) {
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
    return success(true);
}

ByteFile::ByteFile(std::string path, std::ifstream stream, std::int64_t size)
    : path_(std::move(path)), stream_(std::move(stream)), size_(size) {}

Result<ByteFile> ByteFile::open(const std::string& path) {
    if (const Result<bool> regular = checkRegularFile(path); !regular) return failure(regular.error);
    std::ifstream stream(std::filesystem::u8path(path), std::ios::binary);
    if (!stream) return failure("cannot open " + path);
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (!stream || size < 0) return failure("cannot read " + path);
    return success(ByteFile(path, std::move(stream), static_cast<std::int64_t>(size)));
}

Result<bool> ByteFile::readAt(std::int64_t offset, std::uint8_t* dest, std::size_t count) {
    if (offset < 0 || offset > size_ || static_cast<std::uint64_t>(size_ - offset) < count)
        return failure(path_ + " ends before byte " +
                       std::to_string(offset + static_cast<std::int64_t>(count)));
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
    // The stream reads chars; the bytes are the same, only their type differs.
    for (std::size_t done = 0; done < count;) {
        char chunk[4096];
        const std::size_t want = std::min(count - done, sizeof chunk);
        stream_.read(chunk, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(stream_.gcount());
        if (got == 0) return failure("cannot read " + path_);
        for (std::size_t i = 0; i < got; ++i) dest[done + i] = static_cast<std::uint8_t>(chunk[i]);
        done += got;
    }
    return success(true);
}

}  // namespace record
