// Reading the beat list through the screener's own entry reader, so that every
// isoline and beat sample is the single-precision value the screener sees.
#include "stlog/beatInput.h"

#include "program/beatFile.h"

namespace stlog {

namespace {

// Where beatfile writes a beat's annotation code; stana reads no code.
constexpr std::int64_t codeSlot = 4;
constexpr float maxCode = 1023;

}  // namespace

common::Result<std::vector<LoggedBeat>> readBeatList(std::istream& text,
                                                     const std::string& sourceName) {
    std::vector<LoggedBeat> beats;
    const common::Result<std::int64_t> entries = readBeatListPiece(text, sourceName, 0, beats);
    if (!entries) return common::failure(entries.error);
    return common::success(std::move(beats));
}

common::Result<std::int64_t> readBeatListPiece(std::istream& text, const std::string& sourceName,
                                               std::int64_t firstEntry, std::vector<LoggedBeat>& beats) {
    float isoline = 0;
    std::int64_t position = firstEntry;
    for (;; ++position) {
        const stana::BeatEntry entry = stana::readBeatEntry(text);
        if (entry.kind == stana::EntryKind::end) break;
        if (entry.kind == stana::EntryKind::unreadable)
            return common::failure("cannot read " + sourceName);
        if (entry.kind == stana::EntryKind::notANumber)
            return common::failure(sourceName + ": entry " + std::to_string(position) +
                                   " is not a number");
        const std::int64_t slot = position % stana::numbersPerRecord;
        if (slot == stana::isolineSlot) isoline = entry.value;
        if (slot == codeSlot && !beats.empty() && entry.value >= 0 && entry.value <= maxCode)
            beats.back().code = static_cast<int>(entry.value);
        if (slot == stana::beatSampleSlot)
            beats.push_back(
                LoggedBeat{static_cast<std::int64_t>(beats.size()) + 1, entry.value, isoline});
    }
    return common::success(position - firstEntry);
}

}  // namespace stlog
