// The summary lines of a written record.
#include "ecgsynth/summary.h"

#include <algorithm>
#include <cstdint>

#include "numbers/decimalText.h"

namespace ecgsynth {
namespace {

constexpr double samplesPerMinute = 60.0 * samplesPerSecond;

std::string signedMv(double mv) {
    return (mv > 0 ? "+" : "") + numbers::formatShortest(mv) + " mV";
}

}  // namespace

std::string summaryText(const std::string& folder, const SynthOptions& options,
                        std::size_t beatCount) {
    std::string text =
        "record " + options.recordName + " written to " + folder + ": " +
        std::to_string(options.lengthSamples) + " samples (" +
        numbers::formatShortest(static_cast<double>(options.lengthSamples) / samplesPerMinute) +
        " min), " + std::to_string(beatCount) + " beats\n";
    text += "planted ST deviations:";
    // What the beats made hold: a record shorter than the episodes asked for
    // plants them in part, or not at all.
    const auto lastBeat = static_cast<std::int64_t>(beatCount);
    bool anyPlanted = false;
    for (const StEpisode& episode : options.episodes) {
        if (episode.firstBeat > lastBeat) continue;
        text += (anyPlanted ? ", " : " beats ") + std::to_string(episode.firstBeat) + "-" +
                std::to_string(std::min(episode.lastBeat, lastBeat)) + " " + signedMv(episode.stMv);
        anyPlanted = true;
    }
    if (!anyPlanted) {
        text += " none";
    }
    return text + "\n";
}

}  // namespace ecgsynth
