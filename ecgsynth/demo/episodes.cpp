// Default ST episodes, their text form, and the deviation of a given beat.
#include "ecgsynth/demo/episodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numbers/decimalText.h"

namespace ecgsynth {
namespace {

// Reads and writes the text form of a list of ST episodes and finds the deviation of a single
// beat. parseEpisodes cuts the text at the commas, has parseRun check each piece by itself, then
// sorts the runs and rejects overlaps between them. formatEpisodes and plantedStMv do no checks of
// their own and rely on a list that is already in beat order and free of overlaps. No state is
// kept between calls.
constexpr char runSeparator = ',';
constexpr char rangeSeparator = '-';
constexpr char levelSeparator = ':';
constexpr const char* noEpisodes = "none";

common::Result<StEpisode> parseRun(const std::string& run) {
    const auto bad = [&run](const std::string& why) {
        return common::failure("bad ST episode \"" + run + "\": " + why);
    };
    const std::size_t colon = run.find(levelSeparator);
    if (colon == std::string::npos) {
        return bad("expected FIRST-LAST:MV");
    }
    const std::string range = run.substr(0, colon);
    // The range was cut off before the colon, so the minus sign of a depression is never taken for
    // this dash: "51-60:-0.2" leaves "51-60", with the dash at index 2.
    const std::size_t dash = range.find(rangeSeparator);
    if (dash == std::string::npos) {
        return bad("expected FIRST-LAST:MV");
    }
    const auto first = numbers::readInteger64(std::string_view(range).substr(0, dash));
    const auto last = numbers::readInteger64(std::string_view(range).substr(dash + 1));
    if (!first || !last || *first < 1 || *last < 1) {
        return bad("beat numbers are whole numbers from 1");
    }
    // Equal numbers pass, so "7-7:0.3" is an episode of one beat.
    if (*first > *last) {
        return bad("the first beat comes after the last");
    }
    const auto level = numbers::readDecimal(std::string_view(run).substr(colon + 1));
    if (!level) {
        return bad("the deviation is not a number");
    }
    if (std::fabs(*level) > maxEpisodeMv) {
        return bad("the deviation is beyond +-" + numbers::formatShortest(maxEpisodeMv) + " mV");
    }
    return common::success(StEpisode{*first, *last, *level});
}

std::string formatRange(const StEpisode& episode) {
    return std::to_string(episode.firstBeat) + rangeSeparator + std::to_string(episode.lastBeat);
}

}  // namespace

std::vector<StEpisode> defaultEpisodes() {
    return {
        {11, 20, 0.15},
        {31, 40, 0.3},
        {51, 60, -0.2},
        {71, 80, 0.5},
    };
}

common::Result<std::vector<StEpisode>> parseEpisodes(const std::string& text) {
    std::vector<StEpisode> episodes;
    // Only the whole text counts as "none"; inside a list the word goes to parseRun and fails
    // there for lack of a colon.
    if (text == noEpisodes) {
        return common::success(episodes);
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(runSeparator, start);
        auto episode = parseRun(text.substr(start, end == std::string::npos ? end : end - start));
        if (!episode) {
            return common::failure(episode.error);
        }
        episodes.push_back(*episode);
        if (end == std::string::npos) {
            break;
        }
        // After a trailing comma start equals the text's length, so the next round hands parseRun
        // an empty run, which it rejects.
        start = end + 1;
    }
    std::sort(episodes.begin(), episodes.end(),
              [](const StEpisode& a, const StEpisode& b) { return a.firstBeat < b.firstBeat; });
    // With the runs sorted by first beat, comparing neighbours is enough. The last beat is
    // inclusive, so 11-20 and 20-30 overlap while 11-20 and 21-30 do not.
    for (std::size_t i = 1; i < episodes.size(); ++i) {
        if (episodes[i].firstBeat <= episodes[i - 1].lastBeat) {
            return common::failure("ST episodes " + formatRange(episodes[i - 1]) + " and " +
                                   formatRange(episodes[i]) + " overlap");
        }
    }
    return common::success(episodes);
}

std::string formatEpisodes(const std::vector<StEpisode>& episodes) {
    if (episodes.empty()) {
        return noEpisodes;
    }
    std::string text;
    for (const StEpisode& episode : episodes) {
        if (!text.empty()) {
            text += runSeparator;
        }
        text += formatRange(episode) + levelSeparator + numbers::formatShortest(episode.stMv);
    }
    return text;
}

double plantedStMv(const std::vector<StEpisode>& episodes, std::int64_t beatNumber) {
    for (const StEpisode& episode : episodes) {
        if (beatNumber >= episode.firstBeat && beatNumber <= episode.lastBeat) {
            return episode.stMv;
        }
    }
    return 0.0;
}

}  // namespace ecgsynth
