// Scoring one signal's ST episodes against a reference by the EC38/EC57
// rules: episodes clipped to the start of the scored stretch, each episode of
// one set judged against the other set (detected when the other set covers
// at least half of it or its extreme), and the ST duration that both sets
// share.
#pragma once

#include "record/stEpisodes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stscore {

// An episode as it is scored: the samples from onset up to, not including,
// end (the sample of its end mark).
struct ScoredEpisode {
    std::int64_t onset = 0;
    std::int64_t end = 0;
    std::optional<std::int64_t> extreme;  // none when unmarked or before the start
};

// The parts of episodes that lie at or after startSample, in onset order.
// An episode with nothing left (one that ends at or before the start, or one
// of no length) is dropped; an extreme that lies before the start is
// forgotten, so such an episode can only be matched by half its duration.
std::vector<ScoredEpisode> clipToStart(const std::vector<record::StEpisode>& episodes,
                                       std::int64_t startSample);

// The same, cut at endSample too (not included): an episode that begins at
// or after it is dropped, one under way there ends there, and an extreme at
// or after it is forgotten, as one before the start is.
std::vector<ScoredEpisode> clipToStretch(const std::vector<record::StEpisode>& episodes,
                                         std::int64_t startSample, std::int64_t endSample);

// The samples that at least one of episodes covers.
std::int64_t totalSamples(const std::vector<ScoredEpisode>& episodes);

// One episode judged against the other set.
struct EpisodeJudgement {
    ScoredEpisode episode;
    std::int64_t covered = 0;  // its samples that the other set covers
    bool byHalf = false;       // covered for at least half its duration
    bool byExtreme = false;    // its extreme lies in an episode of the other set
    bool matched() const { return byHalf || byExtreme; }
};

std::vector<EpisodeJudgement> judgeEpisodes(const std::vector<ScoredEpisode>& judged,
                                            const std::vector<ScoredEpisode>& others);

// Counts and durations in samples. Sensitivity is detectedReference /
// reference.size() and overlapSamples / referenceSamples; positive
// predictivity matchedTest / test.size() and overlapSamples / testSamples.
struct ScoreFigures {
    std::vector<EpisodeJudgement> reference;  // each against the test episodes
    std::vector<EpisodeJudgement> test;       // each against the reference episodes
    std::int64_t detectedReference = 0;
    std::int64_t matchedTest = 0;
    std::int64_t overlapSamples = 0;  // covered by both sets
    std::int64_t referenceSamples = 0;
    std::int64_t testSamples = 0;
};

ScoreFigures scoreEpisodes(const std::vector<ScoredEpisode>& reference,
                           const std::vector<ScoredEpisode>& test);

}  // namespace stscore
