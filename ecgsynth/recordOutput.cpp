// A record's files put into their folder through a scratch folder, whichever
// profile made them.
#include "ecgsynth/recordOutput.h"

#include <system_error>

#include "ecgsynth/recordLock.h"
#include "files/byteFile.h"

namespace ecgsynth {

namespace fs = std::filesystem;

// Takes a record from a caller's writer to its final folder. writeStreamedRecord makes the folder,
// takes the lock, brings back what an interrupted run had set aside and turns away a foreign
// record unless told otherwise. Only then does the writer fill the scratch folder, whose files are
// moved in last. A step that fails ends the run with its message, and the later steps do not
// start.
common::Result<fs::path> prepareFolder(const std::string& folder) {
    const fs::path folderPath = fs::u8path(folder);
    std::error_code error;
    fs::create_directories(folderPath, error);
    // create_directories also returns false for a folder that already exists, so the error code
    // and the path are checked instead.
    if (error || !fs::is_directory(folderPath, error)) {
        return common::failure("cannot make folder " + folder +
                               (error ? ": " + error.message() : ""));
    }
    return common::success(folderPath);
}

common::Status writeNamedFiles(const fs::path& folder, const std::vector<NamedFile>& files) {
    for (const NamedFile& file : files) {
        auto written =
            files::writeWholeFile((folder / fs::u8path(file.name)).u8string(), file.bytes);
        if (!written) {
            // Files written before the failing one stay in the folder.
            return written;
        }
    }
    return common::success();
}

Replacing replacingOf(const SynthOptions& options) {
    return options.overwrite ? Replacing::anyRecord : Replacing::ownRecordsOnly;
}

common::Status writeStreamedRecord(const std::string& folder, const std::string& recordName,
                                   const ScratchWriter& writeIntoScratch, const RenameStep& rename,
                                   Replacing replacing) {
    const auto folderPath = prepareFolder(folder);
    if (!folderPath) {
        return common::failure(folderPath.error);
    }
    // Held from the recovery of a cut-short run to the last move: the scratch
    // and aside folders are this run's alone for that time.
    const RecordLock lock(*folderPath, recordName);
    // With LockOutcome::unavailable the run goes on, without a lock.
    if (lock.outcome() == LockOutcome::heldElsewhere) {
        return common::failure("another ecgsynth is writing record " + recordName + " into " +
                               folder + " now (it holds " + lock.path().generic_u8string() +
                               "); one record takes one run at a time");
    }
    if (auto recovered = recoverCutShortReplacement(*folderPath, recordName, rename); !recovered) {
        return recovered;
    }
    // Comes after the recovery, since older files still in the aside folder would escape this
    // check.
    if (replacing == Replacing::ownRecordsOnly) {
        const std::vector<std::string> foreign = foreignRecordFiles(*folderPath, recordName);
        if (!foreign.empty()) {
            std::string files;
            // Three names join as "100.dat, 100.atr and 100.hea": at i = 2, i + 1 equals the size,
            // so " and " goes before the last.
            for (std::size_t i = 0; i < foreign.size(); ++i)
                files += (i == 0 ? "" : i + 1 == foreign.size() ? " and " : ", ") + foreign[i];
            const bool one = foreign.size() == 1;
            return common::failure(
                files + " in " + folder + (one ? " is" : " are") + " of a record " + recordName +
                " that ecgsynth did not write: left as " +
                (one ? "it is (--overwrite replaces it)" : "they are (--overwrite replaces them)"));
        }
    }
    const fs::path scratch = scratchFolder(*folderPath, recordName);
    if (auto made = makeScratchFolder(scratch); !made) {
        return made;
    }
    const auto names = writeIntoScratch(scratch);
    if (!names) {
        std::error_code ignored;
        // A failed removal is ignored so that the writer's own error is the one reported.
        fs::remove_all(scratch, ignored);
        return common::failure(names.error);
    }
    // placeRecordFiles removes the scratch folder itself on success and on failure, so no cleanup
    // follows here.
    return placeRecordFiles(*folderPath, scratch, recordName, *names, rename);
}

}  // namespace ecgsynth
