#include "stscore/episodeScore.h"

#include <algorithm>
#include <limits>

namespace stscore {

namespace {

struct Stretch {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// The samples that episodes cover, as disjoint stretches in time order, so
// that overlapping episodes of one set are not counted twice.
std::vector<Stretch> coveredStretches(const std::vector<ScoredEpisode>& episodes) {
    std::vector<Stretch> stretches;
    for (const ScoredEpisode& episode : episodes)
        if (episode.end > episode.onset) stretches.push_back({episode.onset, episode.end});
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.first < b.first; });
    std::vector<Stretch> merged;
    for (const Stretch& stretch : stretches) {
        if (!merged.empty() && stretch.first <= merged.back().end)
            merged.back().end = std::max(merged.back().end, stretch.end);
        else
            merged.push_back(stretch);
    }
    return merged;
}

std::int64_t coveredWithin(const Stretch& stretch, const std::vector<Stretch>& covering) {
    std::int64_t covered = 0;
    for (const Stretch& other : covering) {
        const std::int64_t first = std::max(stretch.first, other.first);
        const std::int64_t end = std::min(stretch.end, other.end);
        if (end > first) covered += end - first;
    }
    return covered;
}

bool isCovered(std::int64_t sample, const std::vector<ScoredEpisode>& episodes) {
    return std::any_of(episodes.begin(), episodes.end(), [sample](const ScoredEpisode& episode) {
        return episode.onset <= sample && sample < episode.end;
    });
}

}  // namespace

std::vector<ScoredEpisode> clipToStretch(const std::vector<record::StEpisode>& episodes,
                                         std::int64_t startSample, std::int64_t endSample) {
    std::vector<ScoredEpisode> clipped;
    for (const record::StEpisode& episode : episodes) {
        ScoredEpisode scored;
        scored.onset = std::max(episode.onsetSample, startSample);
        scored.end = std::min(episode.endSample, endSample);
        if (scored.end <= scored.onset) continue;
        if (episode.extremeSample && *episode.extremeSample >= startSample &&
            *episode.extremeSample < endSample)
            scored.extreme = episode.extremeSample;
        clipped.push_back(scored);
    }
    std::stable_sort(clipped.begin(), clipped.end(),
                     [](const ScoredEpisode& a, const ScoredEpisode& b) {
                         return a.onset < b.onset;
                     });
    return clipped;
}

std::vector<ScoredEpisode> clipToStart(const std::vector<record::StEpisode>& episodes,
                                       std::int64_t startSample) {
    return clipToStretch(episodes, startSample, std::numeric_limits<std::int64_t>::max());
}

std::int64_t totalSamples(const std::vector<ScoredEpisode>& episodes) {
    std::int64_t total = 0;
    for (const Stretch& stretch : coveredStretches(episodes)) total += stretch.end - stretch.first;
    return total;
}

std::vector<EpisodeJudgement> judgeEpisodes(const std::vector<ScoredEpisode>& judged,
                                            const std::vector<ScoredEpisode>& others) {
    const std::vector<Stretch> covering = coveredStretches(others);
    std::vector<EpisodeJudgement> judgements;
    for (const ScoredEpisode& episode : judged) {
        EpisodeJudgement judgement;
        judgement.episode = episode;
        const std::int64_t duration = episode.end - episode.onset;
        if (duration > 0) judgement.covered = coveredWithin({episode.onset, episode.end}, covering);
        // Half or more, compared in whole samples so that no rounding enters.
        judgement.byHalf = duration > 0 && judgement.covered >= duration - judgement.covered;
        judgement.byExtreme = episode.extreme && isCovered(*episode.extreme, others);
        judgements.push_back(judgement);
    }
    return judgements;
}

ScoreFigures scoreEpisodes(const std::vector<ScoredEpisode>& reference,
                           const std::vector<ScoredEpisode>& test) {
    ScoreFigures figures;
    figures.reference = judgeEpisodes(reference, test);
    figures.test = judgeEpisodes(test, reference);
    for (const EpisodeJudgement& judgement : figures.reference)
        if (judgement.matched()) ++figures.detectedReference;
    for (const EpisodeJudgement& judgement : figures.test)
        if (judgement.matched()) ++figures.matchedTest;
    const std::vector<Stretch> testStretches = coveredStretches(test);
    for (const Stretch& stretch : coveredStretches(reference))
        figures.overlapSamples += coveredWithin(stretch, testStretches);
    figures.referenceSamples = totalSamples(reference);
    figures.testSamples = totalSamples(test);
    return figures;
}

}  // namespace stscore
