// The moves that replace a record, and their undoing.
#include "ecgsynth/recordPlacement.h"

#include <algorithm>

#include "files/byteFile.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;

constexpr const char* scratchSuffix = ".partial";
constexpr const char* asideSuffix = ".previous";
// Left in the aside folder once every file of the older record is in it.
constexpr const char* allAsideMark = ".all-aside";

struct Move {
    fs::path from;
    fs::path to;
};

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Undoes moves, the last first; false when one of them could not be undone.
bool undo(const std::vector<Move>& moves, const RenameStep& rename) {
    bool undone = true;
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
        if (rename(move->to, move->from)) {
            undone = false;
        }
    }
    return undone;
}

// A file (or link, or anything but a folder) of the older record stands here.
bool holdsOldFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

// What ecgsynth writes into every header it makes, as its first comment.
constexpr const char* ownHeaderMark = "# made by: ecgsynth";

bool writtenByEcgsynth(const fs::path& header) {
    // A header is small; one that is not cannot be ours.
    constexpr std::int64_t largestHeaderBytes = 1 << 20;
    const common::Result<std::string> text =
        files::readWholeFile(header.u8string(), largestHeaderBytes);
    if (!text) return false;
    std::size_t at = 0;
    while (at < text->size()) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        if (text->compare(at, std::string(ownHeaderMark).size(), ownHeaderMark) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

std::vector<std::string> foreignRecordFiles(const fs::path& folder, const std::string& recordName) {
    std::vector<std::string> present;
    for (const char* suffix : recordFileSuffixes)
        if (holdsOldFile(folder / fs::u8path(recordName + suffix)))
            present.push_back(recordName + suffix);
    const fs::path header = folder / fs::u8path(recordName + ".hea");
    if (present.empty() || (holdsOldFile(header) && writtenByEcgsynth(header))) return {};
    return present;
}

std::error_code renameFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

common::Status recoverCutShortReplacement(const fs::path& folder, const std::string& recordName,
                                          const RenameStep& rename) {
    const fs::path aside = folder / fs::u8path("." + recordName + asideSuffix);
    std::error_code error;
    if (!fs::is_directory(aside, error)) {
        return common::success();
    }
    // Cut short while moving the new files in: whatever stands in the folder
    // is an incomplete new record, and the whole older one is aside. Cut
    // short while moving the older files aside: those not yet moved are still
    // in the folder, and none of the new ones.
    const bool allAside = fs::exists(aside / allAsideMark, error);
    for (const char* suffix : recordFileSuffixes) {
        const fs::path inFolder = folder / fs::u8path(recordName + suffix);
        const fs::path kept = aside / fs::u8path(recordName + suffix);
        if (allAside && holdsOldFile(inFolder)) {
            fs::remove(inFolder, error);
        }
        if (holdsOldFile(kept) && !holdsOldFile(inFolder)) {
            if (const std::error_code failed = rename(kept, inFolder)) {
                return common::failure("cannot move " + kept.u8string() + " back to " +
                                       inFolder.u8string() + ": " + failed.message());
            }
        }
    }
    removeQuietly(aside);
    removeQuietly(scratchFolder(folder, recordName));
    return common::success();
}

fs::path scratchFolder(const fs::path& folder, const std::string& recordName) {
    return folder / fs::u8path("." + recordName + scratchSuffix);
}

common::Status makeScratchFolder(const fs::path& scratch) {
    removeQuietly(scratch);
    std::error_code error;
    if (!fs::create_directory(scratch, error)) {
        return common::failure("cannot make folder " + scratch.u8string() +
                               (error ? ": " + error.message() : ""));
    }
    return common::success();
}

common::Status placeRecordFiles(const fs::path& folder, const fs::path& scratch,
                                const std::string& recordName,
                                const std::vector<std::string>& names, const RenameStep& rename) {
    const fs::path aside = folder / fs::u8path("." + recordName + asideSuffix);
    const auto fail = [&](const std::string& message, const std::vector<Move>& placed,
                          const std::vector<Move>& movedAside) {
        // The new files go back to the scratch folder, which goes; then the
        // older ones come back. Only if that fails is the aside folder kept.
        const bool restored = undo(placed, rename) && undo(movedAside, rename);
        removeQuietly(scratch);
        if (!restored) {
            return common::failure(message + "; the earlier record's files are in " +
                                   aside.u8string());
        }
        removeQuietly(aside);
        return common::failure(message);
    };

    std::vector<Move> movedAside;
    std::error_code error;
    if (!fs::create_directory(aside, error)) {
        return fail("cannot make folder " + aside.u8string() +
                        (error ? ": " + error.message() : ""),
                    {}, {});
    }
    for (const char* suffix : recordFileSuffixes) {
        const std::string name = recordName + suffix;
        const Move move{folder / fs::u8path(name), aside / fs::u8path(name)};
        if (!holdsOldFile(move.from)) {
            continue;
        }
        if (const std::error_code failed = rename(move.from, move.to)) {
            return fail("cannot move " + move.from.u8string() + " aside: " + failed.message(), {},
                        movedAside);
        }
        movedAside.push_back(move);
    }
    if (auto marked = files::writeWholeFile((aside / allAsideMark).u8string(), ""); !marked) {
        return fail(marked.error, {}, movedAside);
    }
    std::vector<Move> placed;
    for (const std::string& name : names) {
        const Move move{scratch / fs::u8path(name), folder / fs::u8path(name)};
        if (const std::error_code failed = rename(move.from, move.to)) {
            return fail("cannot put " + move.to.u8string() + " in place: " + failed.message(),
                        placed, movedAside);
        }
        placed.push_back(move);
    }
    removeQuietly(aside);
    removeQuietly(scratch);
    return common::success();
}

}  // namespace ecgsynth
