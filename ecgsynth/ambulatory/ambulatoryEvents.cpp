// Planning of the non-ischaemic events and of the ST drift. The sizes are
// those of the Long-Term ST Database's protocol and of the European ST-T
// excerpts' quiet leads (docs/ecgsynth.md).
#include "ecgsynth/ambulatory/ambulatoryEvents.h"

#include <cmath>

#include "ecgsynth/randomSource.h"

namespace ecgsynth::ambulatory {
namespace {

constexpr double firstEventSeconds = 60.0;
constexpr double endMarginSeconds = 10.0;
constexpr double minGapSeconds = 60.0;
constexpr double maxGapSeconds = 300.0;
// A smoothstep curve of independent uniform knots on [-1, 1) has an SD of
// about half its bound.
constexpr double curveSdShare = 0.5;
constexpr double minDriftSdMv = 0.003;
constexpr double maxDriftSdMv = 0.018;
constexpr double minDriftKnotSeconds = 60.0;
constexpr double maxDriftKnotSeconds = 150.0;

// The rate climbs over minutes, say from 70 to 110 a minute, and falls back;
// the ST level follows by an amount of each lead's own, more often down.
void drawRateRelated(std::mt19937_64& generator, OtherEvent& event) {
    event.course.rampInSeconds = between(generator, 60.0, 180.0);
    event.course.plateauSeconds = between(generator, 30.0, 180.0);
    event.course.rampOutSeconds = between(generator, 60.0, 240.0);
    event.rateGain = between(generator, 0.25, 0.6);
    for (double& mv : event.stMv) {
        const double sign = uniform01(generator) < 0.7 ? -1.0 : 1.0;
        mv = sign * between(generator, 0.05, 0.35) * event.rateGain;
    }
}

// The patient turns over: within a few beats the heart's axis moves against
// each lead, its QRS grows or shrinks and its ST level steps with it; some
// minutes later the patient turns back.
void drawAxisShift(std::mt19937_64& generator, OtherEvent& event) {
    event.course.rampInSeconds = between(generator, 1.5, 4.0);
    event.course.plateauSeconds = between(generator, 60.0, 480.0);
    event.course.rampOutSeconds = between(generator, 1.5, 4.0);
    for (std::size_t signal = 0; signal < signalCount; ++signal) {
        event.qrsShare[signal] = either(generator) * between(generator, 0.1, 0.4);
        event.stMv[signal] = either(generator) * between(generator, 0.02, 0.18);
    }
}

// The T wave grows or flattens over a minute or two, the ST level stays.
void drawTChange(std::mt19937_64& generator, OtherEvent& event) {
    event.course.rampInSeconds = between(generator, 60.0, 120.0);
    event.course.plateauSeconds = between(generator, 60.0, 300.0);
    event.course.rampOutSeconds = between(generator, 60.0, 120.0);
    for (double& mv : event.tMv) {
        mv = either(generator) * between(generator, 0.2, 0.5);
    }
}

double courseLength(const PlantedEpisode& course) {
    return course.rampInSeconds + course.plateauSeconds + course.rampOutSeconds;
}

}  // namespace

const char* eventWord(EventKind kind) {
    switch (kind) {
        case EventKind::none: return "none";
        case EventKind::ischaemic: return "ischaemic";
        case EventKind::rateRelated: return "rate";
        case EventKind::axisShift: return "axis";
        case EventKind::tChange: return "t_wave";
    }
    return "none";
}

double eventEndSeconds(const PlantedEpisode& course) {
    return course.startSeconds + courseLength(course);
}

std::vector<OtherEvent> planOtherEvents(std::mt19937_64& generator, double durationSeconds) {
    std::vector<OtherEvent> events;
    double start = firstEventSeconds + between(generator, 0.0, maxGapSeconds / 2);
    while (true) {
        OtherEvent event;
        const double which = uniform01(generator);
        if (which < 1.0 / 3) {
            event.kind = EventKind::rateRelated;
            drawRateRelated(generator, event);
        } else if (which < 2.0 / 3) {
            event.kind = EventKind::axisShift;
            drawAxisShift(generator, event);
        } else {
            event.kind = EventKind::tChange;
            drawTChange(generator, event);
        }
        const double length = courseLength(event.course);
        if (start + length > durationSeconds - endMarginSeconds) {
            break;
        }
        event.course.startSeconds = start;
        events.push_back(event);
        start += length + between(generator, minGapSeconds, maxGapSeconds);
    }
    return events;
}

bool isStEpisode(const OtherEvent& event, int signal) {
    return event.kind != EventKind::tChange && std::abs(event.stMv[signal]) >= episodeThresholdMv;
}

PlantedEpisode leadEpisode(const OtherEvent& event, int signal) {
    PlantedEpisode episode = event.course;
    episode.signal = signal;
    episode.extremeMv = event.stMv[signal];
    return episode;
}

StDrift planStDrift(std::mt19937_64& generator, double durationSeconds) {
    StDrift drift;
    for (std::size_t signal = 0; signal < signalCount; ++signal) {
        drift.mv[signal] = between(generator, minDriftSdMv, maxDriftSdMv) / curveSdShare;
        drift.curve[signal] =
            makeSmoothCurve(generator, between(generator, minDriftKnotSeconds, maxDriftKnotSeconds),
                            durationSeconds);
    }
    return drift;
}

double stDriftMv(const StDrift& drift, int signal, double seconds) {
    const auto s = static_cast<std::size_t>(signal);
    return drift.mv[s] *
           (curveValue(drift.curve[s], seconds) - curveValue(drift.curve[s], referenceSeconds / 2));
}

}  // namespace ecgsynth::ambulatory
