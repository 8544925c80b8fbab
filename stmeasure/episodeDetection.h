// ST episodes from a series of relative ST deviations, one point a beat, in
// time order. The core of an episode of elevation (depression) begins at a
// beat whose deviation is at or beyond the elevation (depression) threshold
// and ends at the last such beat before the deviation stays inside the
// threshold for longer than the longest dip; shorter dips inside it are part
// of it. It counts when it lasts at least the minimum duration from onset to
// end and, by then, the deviation has been beyond the threshold for at least
// half of that time; until it counts, its onset moves on past crossings that
// the time beyond cannot carry (a lead whose deviation hovers near the
// threshold crosses it for a beat or two every few seconds, and such
// crossings, bridged as dips, would otherwise chain into a long episode that
// was never sustained).
//
// An episode that counts reaches beyond its core on both sides for as long
// as the deviation stays at or beyond its bound, a share of the threshold
// (half): back to where the change began, at most the longest lead-in before
// its first beat beyond the threshold, and on to where it has gone, so that
// the episode spans the change and not only its part beyond the threshold.
// Episodes whose reaches meet are one.
//
// The tracker decides each beat as soon as it can: a beat waits only while
// the run, dip or lead-in it lies in is undecided, so it holds at most the
// beats of the longest dip, or of twice the minimum duration and the longest
// lead-in (a run that does not count yet keeps only its crossings of the last
// minimum duration and the one before them, which is itself shorter than the
// minimum).
#pragma once

#include "record/stEpisodes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace stmeasure {

struct EpisodeRules {
    double elevationMillivolts = 0.1;   // a deviation of at least this is an elevation
    double depressionMillivolts = 0.1;  // one of at most minus this a depression
    // The European ST-T Database's rule: 30 s at least, and 30 s between two
    // episodes (a dip of 30 s or more ends one).
    double minimumSeconds = 30;
    double longestDipSeconds = 30;
    // An episode's bounds lie where the deviation passes this share of the
    // threshold, and its onset at most this long before its first beat
    // beyond the threshold.
    double boundShare = 0.5;
    double longestLeadInSeconds = 60;
    double samplesPerSecond = 250;
    int signal = 0;  // written into the episodes
};

struct DeviationPoint {
    std::int64_t sample = 0;
    std::optional<double> relativeMillivolts;  // none: a beat that does not count either way
};

// A point's fate: the number of the episode it lies in (from 1, in the order
// in which the episodes were found), 0 for none.
struct DecidedPoint {
    std::size_t index = 0;  // position in the series, from 0
    int episode = 0;
};

class EpisodeTracker {
public:
    explicit EpisodeTracker(const EpisodeRules& rules);

    // The next point of the series; appends to decided the points whose fate
    // is now known, in series order.
    void add(const DeviationPoint& point, std::vector<DecidedPoint>& decided);
    // The series has ended: every point left is decided.
    void finish(std::vector<DecidedPoint>& decided);

    // The episodes found so far, by number (episode n at index n - 1); the
    // end and extreme of one still under way may yet move.
    const std::vector<record::StEpisode>& episodes() const { return episodes_; }

private:
    // A stretch of consecutive counting beats all beyond the threshold.
    struct Piece {
        std::size_t firstIndex = 0;
        std::int64_t firstSample = 0;
        std::int64_t lastSample = 0;
        std::int64_t extremeSample = 0;
        double extremeMillivolts = 0;
    };
    enum class Phase {
        idle,  // no episode under way; beats at or beyond the bound wait as a lead-in
        run,   // a core under way, counting or not yet
        tail,  // the core has ended, the deviation is still at or beyond the bound
    };
    // One direction's state. Its beats are decided in order: those before
    // next are, the others wait.
    struct Lane {
        Phase phase = Phase::idle;
        std::size_t next = 0;
        std::int64_t onsetSample = 0;  // the core's first beat beyond the threshold
        std::size_t onsetIndex = 0;
        std::int64_t lastBeyondSample = 0;
        std::size_t lastBeyondIndex = 0;
        bool lastCountingBeyond = false;  // the latest beat that counts was beyond
        std::int64_t extremeSample = 0;
        double extremeMillivolts = 0;
        int episode = 0;  // 0 while the run does not count
        // While it does not count yet: its pieces, and the samples they span.
        std::deque<Piece> pieces;
        std::int64_t beyondSamples = 0;
    };
    struct Pending {
        std::int64_t sample = 0;
        std::optional<double> relativeMillivolts;
        std::array<std::optional<int>, 2> fate;  // by direction; none while undecided
    };

    const Pending& at(std::size_t index) const { return pending_[index - firstPending_]; }
    double threshold(int direction) const;
    bool beyondThreshold(int direction, const std::optional<double>& millivolts) const;
    bool atBound(int direction, const std::optional<double>& millivolts) const;

    void decideUpTo(int direction, std::size_t end, int episode);
    void advanceIdle(int direction, std::size_t index);
    void advanceRun(int direction, std::size_t index, const DeviationPoint& point);
    void advanceTail(int direction, std::size_t index);
    void startRun(int direction, std::size_t index, const DeviationPoint& point);
    void extendCore(Lane& lane, std::size_t index, const DeviationPoint& point);
    bool sustained(int direction, std::int64_t now);
    void dropFirstPiece(int direction);
    void count(int direction, std::size_t index);
    void updateEpisode(int direction, std::int64_t endSample);
    std::size_t leadInFirst(int direction) const;
    void endRun(int direction, std::size_t last);
    void idleAfter(int direction, std::size_t last);
    void release(std::vector<DecidedPoint>& decided);

    EpisodeRules rules_;
    std::array<Lane, 2> lanes_;
    std::deque<Pending> pending_;
    std::size_t firstPending_ = 0;  // series index of pending_.front()
    std::size_t added_ = 0;
    std::vector<record::StEpisode> episodes_;
};

// Episodes in onset order, as the episode file lists them.
std::vector<record::StEpisode> inOnsetOrder(std::vector<record::StEpisode> episodes);

}  // namespace stmeasure
