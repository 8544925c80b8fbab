// Reading the beat list through the screener's own reader, so that every
// isoline and beat sample is the single-precision value the screener sees.
#include "stlog/beatInput.h"

namespace stlog {

common::Result<std::vector<LoggedBeat>> readBeatList(std::istream& text,
                                                     const std::string& sourceName) {
    std::vector<LoggedBeat> beats;
    beatformat::BeatReading reading;
    const common::Result<std::int64_t> entries =
        readBeatListPiece(text, sourceName, reading, beats);
    if (!entries) return common::failure(entries.error);
    return common::success(std::move(beats));
}

common::Result<std::int64_t> readBeatListPiece(std::istream& text, const std::string& sourceName,
                                               beatformat::BeatReading& reading,
                                               std::vector<LoggedBeat>& beats) {
    const std::int64_t firstEntry = reading.position;
    for (;;) {
        const beatformat::BeatStep step = beatformat::readBeatStep(text, reading);
        if (step.kind == beatformat::StepKind::end) break;
        if (step.kind == beatformat::StepKind::unreadable)
            return common::failure("cannot read " + sourceName);
        if (step.kind == beatformat::StepKind::notANumber)
            return common::failure(sourceName + ": entry " + std::to_string(step.position) +
                                   " is not a number");
        if (step.kind == beatformat::StepKind::code && !beats.empty())
            beats.back().code = step.code;
        if (step.kind == beatformat::StepKind::beat)
            beats.push_back(LoggedBeat{step.beatNumber, step.sample, step.isoline});
    }
    return common::success(reading.position - firstEntry);
}

}  // namespace stlog
