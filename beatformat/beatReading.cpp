// Walking the beat file entry by entry, each entry's meaning taken from its
// position.
#include "beatformat/beatReading.h"

#include "beatformat/beatEntry.h"
#include "beatformat/beatSlots.h"

namespace beatformat {

BeatStep readBeatStep(std::istream& text, BeatReading& reading) {
    while (reading.position < reading.endPosition) {
        BeatStep step;
        step.position = reading.position;
        const BeatEntry entry = readBeatEntry(text);
        if (entry.kind == EntryKind::end) return step;
        if (entry.kind == EntryKind::unreadable) {
            step.kind = StepKind::unreadable;
            return step;
        }
        if (entry.kind == EntryKind::notANumber) {
            step.kind = StepKind::notANumber;
            return step;
        }
        ++reading.position;
        const std::int64_t slot = step.position % slotsPerBeat;
        if (slot == isolineSlot) reading.isoline = entry.value;
        if (slot == beatSampleSlot) {
            step.kind = StepKind::beat;
            step.beatNumber = ++reading.beats;
            step.sample = entry.value;
            step.isoline = reading.isoline;
            return step;
        }
        const bool isCode = entry.value >= 0 && entry.value <= largestCode;
        if (slot == codeSlot && reading.beats > 0 && isCode) {
            step.kind = StepKind::code;
            step.code = static_cast<int>(entry.value);
            return step;
        }
    }
    BeatStep end;
    end.position = reading.position;
    return end;
}

}  // namespace beatformat
