// Fuzzes the ST episode scoring with two sets of episodes, overlapping and
// in any order: the figures must be counts within their sets and durations
// within their totals, each episode judged by the half rule as it covers,
// and scoring the sets the other way round must swap the two sides.
//
// Input: the first two bytes give the start sample (0 to 65535); then seven
// bytes an episode: its set (even: reference), onset (two bytes), length
// (two bytes, 0 to 65535 samples), and where its extreme lies (a share of
// its length, in 200ths; none at 255), as the episode reader gives them.
#include "stscore/episodeScore.h"
#include "stscore/scoreReport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

void requireJudged(const std::vector<stscore::EpisodeJudgement>& judged,
                   const std::vector<stscore::ScoredEpisode>& episodes) {
    require(judged.size() == episodes.size());
    for (const stscore::EpisodeJudgement& judgement : judged) {
        const std::int64_t duration = judgement.episode.end - judgement.episode.onset;
        require(judgement.covered >= 0 && judgement.covered <= duration);
        require(judgement.byHalf == (duration > 0 && 2 * judgement.covered >= duration));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int64_t start = data[0] * 256 + data[1];
    std::vector<record::StEpisode> reference;
    std::vector<record::StEpisode> test;
    for (std::size_t i = 2; i + 7 <= size; i += 7) {
        record::StEpisode episode;
        episode.onsetSample = data[i + 1] * 256 + data[i + 2];
        episode.endSample = episode.onsetSample + data[i + 3] * 256 + data[i + 4];
        const int share = data[i + 5];
        if (share != 255) {
            const std::int64_t length = episode.endSample - episode.onsetSample;
            episode.extremeSample = episode.onsetSample + length * (share % 201) / 200;
        }
        episode.direction =
            data[i + 6] % 2 ? record::StDirection::depression : record::StDirection::elevation;
        (data[i] % 2 == 0 ? reference : test).push_back(episode);
    }

    const std::vector<stscore::ScoredEpisode> clippedReference =
        stscore::clipToStart(reference, start);
    const std::vector<stscore::ScoredEpisode> clippedTest = stscore::clipToStart(test, start);
    for (const auto* clipped : {&clippedReference, &clippedTest}) {
        for (std::size_t i = 0; i < clipped->size(); ++i) {
            const stscore::ScoredEpisode& episode = (*clipped)[i];
            require(episode.onset >= start && episode.end > episode.onset);
            if (i > 0) require((*clipped)[i - 1].onset <= episode.onset);
            if (episode.extreme)
                require(*episode.extreme >= episode.onset && *episode.extreme <= episode.end);
        }
    }

    const stscore::ScoreFigures figures = stscore::scoreEpisodes(clippedReference, clippedTest);
    requireJudged(figures.reference, clippedReference);
    requireJudged(figures.test, clippedTest);
    require(figures.detectedReference >= 0 &&
            figures.detectedReference <= static_cast<std::int64_t>(clippedReference.size()));
    require(figures.matchedTest >= 0 &&
            figures.matchedTest <= static_cast<std::int64_t>(clippedTest.size()));
    require(figures.referenceSamples == stscore::totalSamples(clippedReference));
    require(figures.testSamples == stscore::totalSamples(clippedTest));
    require(figures.overlapSamples >= 0 &&
            figures.overlapSamples <= std::min(figures.referenceSamples, figures.testSamples));

    const stscore::ScoreFigures swapped = stscore::scoreEpisodes(clippedTest, clippedReference);
    require(swapped.detectedReference == figures.matchedTest);
    require(swapped.matchedTest == figures.detectedReference);
    require(swapped.overlapSamples == figures.overlapSamples);

    const std::string line = stscore::formatSummaryLine(figures, 250);
    require(line.rfind("episode Se ", 0) == 0);
    return 0;
}
