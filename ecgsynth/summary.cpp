// The summary lines of a written record.
#include "ecgsynth/summary.h"

#include "record/numberText.h"

namespace ecgsynth {
namespace {

constexpr double samplesPerMinute = 60.0 * samplesPerSecond;

std::string signedMv(double mv) { return (mv > 0 ? "+" : "") + record::formatShortest(mv) + " mV"; }

}  // namespace

std::string summaryText(const std::string& folder, const SynthOptions& options,
                        std::size_t beatCount) {
    std::string text =
        "record " + options.recordName + " written to " + folder + ": " +
        std::to_string(options.lengthSamples) + " samples (" +
        record::formatShortest(static_cast<double>(options.lengthSamples) / samplesPerMinute) +
        " min), " + std::to_string(beatCount) + " beats\n";
    text += "planted ST deviations:";
    if (options.episodes.empty()) {
        text += " none";
    }
    for (std::size_t i = 0; i < options.episodes.size(); ++i) {
        const StEpisode& episode = options.episodes[i];
        text += (i == 0 ? " beats " : ", ") + std::to_string(episode.firstBeat) + "-" +
                std::to_string(episode.lastBeat) + " " + signedMv(episode.stMv);
    }
    return text + "\n";
}

}  // namespace ecgsynth
