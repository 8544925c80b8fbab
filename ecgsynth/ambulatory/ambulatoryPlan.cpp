// The random draws of an ambulatory record, each part from a stream of its
// own, so that e.g. the noise level leaves the beats where they were.
#include "ecgsynth/ambulatory/ambulatoryPlan.h"

#include <algorithm>
#include <cmath>

#include "ecgsynth/randomSource.h"

namespace ecgsynth::ambulatory {
namespace {

// Draws a whole record ahead of its samples. planRecord derives one generator per group of draws
// from the single seed and fills the leads, curves, episodes, other events and drift. It then
// hands them to planBeats, which walks from onset to onset and reads them at the time of each
// beat. The order of draws within a stream is part of the result: a draw added, dropped or moved
// shifts the ones after it, and the same seed then gives another record.
constexpr double secondsPerMinute = 60.0;
// Sample 100, which leaves room before the first beat for an annotation up to 5 samples early and
// for the isoelectric level read one sample before the onset.
constexpr double firstOnsetSeconds = 0.40;
constexpr double referenceRrSeconds = 0.8;
// Bounds the normal interval; an ectopic beat may still follow sooner, at 0.55 * 0.30 = 0.165 s.
constexpr double shortestRrSeconds = 0.30;

// One lead's waves, amplitudes in mV and the ST slope in mV/s; the ranges
// are those docs/ecgsynth.md lists. Many Holter leads show an S deeper than
// their R, as in the database's records.
LeadForm drawLead(std::mt19937_64& generator) {
    LeadForm lead;
    lead.pMv = between(generator, 0.05, 0.20);
    lead.atrialMv = between(generator, -0.04, 0.04);
    lead.qMv = -between(generator, 0.0, 0.15);
    lead.rMv = between(generator, 0.3, 1.8);
    lead.sMv = -between(generator, 0.05, 1.2);
    // In 15 % of the draws the T wave is inverted and half as large, so 0.4 mV becomes -0.2 mV.
    lead.tMv = between(generator, 0.1, 0.5) * (uniform01(generator) < 0.85 ? 1.0 : -0.5);
    lead.stOffsetMv = between(generator, -0.1, 0.1);
    lead.stSlopeMvPerSecond = between(generator, -0.8, 1.5);
    lead.ectopicMv = either(generator) * between(generator, 0.8, 2.0);
    // The ectopic T wave points against its QRS: an ectopic beat of 1.5 mV gets a T wave of -0.45
    // mV.
    lead.ectopicTMv = -0.3 * lead.ectopicMv;
    return lead;
}

// Drawn once per record; planBeats varies these values around the curves and the current beat
// interval.
struct RhythmForm {
    double qrsSeconds;       // the record's QRS width ...
    double qrsSwingSeconds;  // ... and how far it strays within the record
    double prSeconds;
    double stSeconds;        // J to the T wave's start at 75 per minute
    double tSeconds;         // the T wave's length at 75 per minute
    double ectopicShare;     // of the beats
    double episodeRateGain;  // how much faster the heart beats at an episode's extreme
};

// Movements over the length of the record, read at each onset. They carry no units: planBeats
// gives each its weight, such as 0.08 for slowRate and 0.01 s for pr.
struct RhythmCurves {
    SmoothCurve slowRate;
    SmoothCurve quickRate;
    SmoothCurve width;
    SmoothCurve pr;
    SmoothCurve sDepth;
    SmoothCurve amplitude;
};

// Takes the largest share and not the sum, so overlapping episodes do not quicken the heart twice:
// 0.4 and 0.7 give 0.7. Without episodes it is 0.
double episodesShare(const std::vector<PlantedEpisode>& episodes, double seconds) {
    double share = 0.0;
    for (const PlantedEpisode& episode : episodes) {
        share = std::max(share, episodeShare(episode, seconds));
    }
    return share;
}

// Unlike the shares above, the changes of one lead add up, and episodes in the other lead are left
// out.
double plantedChange(const std::vector<PlantedEpisode>& episodes, int signal, double seconds) {
    double change = 0.0;
    for (const PlantedEpisode& episode : episodes) {
        if (episode.signal == signal) {
            change += episodeChangeMv(episode, seconds);
        }
    }
    return change;
}

// Rounds to the nearest sample, negative times too, which the annotation offsets need: -0.020 s
// gives -5 and 0.40 s gives 100.
std::int64_t toSample(double seconds) { return std::llround(seconds * samplesPerSecond); }

// Whether the course has begun and not yet ended at seconds.
bool underWay(const PlantedEpisode& course, double seconds) {
    return seconds > course.startSeconds && seconds < eventEndSeconds(course);
}

// The episodes and events that may be under way at a time, found by indices
// that only move forward, so that long records stay cheap.
struct LiveChanges {
    // Both lists are references into the plan, which must outlive this object and stay unchanged
    // while the beats are planned.
    const std::vector<PlantedEpisode>& episodes;
    const std::vector<OtherEvent>& events;
    std::size_t firstEpisode = 0;
    std::size_t firstEvent = 0;

    // Calls must come with times that do not go back, because skipped episodes are never looked at
    // again. The result holds the first episode not yet over and the one after it, fewer at the
    // list's end. Either may still lie ahead, so callers check shares or underWay.
    std::vector<PlantedEpisode> episodesAt(double seconds) {
        while (firstEpisode < episodes.size() &&
               eventEndSeconds(episodes[firstEpisode]) < seconds) {
            ++firstEpisode;
        }
        return {episodes.begin() + static_cast<std::ptrdiff_t>(firstEpisode),
                episodes.begin() +
                    static_cast<std::ptrdiff_t>(std::min(episodes.size(), firstEpisode + 2))};
    }
    // Gives at most one event, as a pointer into the plan's list, or null when the next one has
    // not begun or none is left.
    const OtherEvent* eventAt(double seconds) {
        while (firstEvent < events.size() && eventEndSeconds(events[firstEvent].course) < seconds) {
            ++firstEvent;
        }
        if (firstEvent < events.size() && underWay(events[firstEvent].course, seconds)) {
            return &events[firstEvent];
        }
        return nullptr;
    }
};

// The ST level, QRS size, T wave and event of each lead at the beat's onset.
void setChanges(AmbulatoryBeat& beat, const std::vector<PlantedEpisode>& live,
                const OtherEvent* event, const StDrift& drift, double seconds) {
    const double share = event ? episodeShare(event->course, seconds) : 0.0;
    for (int signal = 0; signal < static_cast<int>(signalCount); ++signal) {
        const auto s = static_cast<std::size_t>(signal);
        // Assigns the level afresh from episodes and drift, so it has to come before the event's
        // part is added below.
        beat.stChangeMv[s] =
            plantedChange(live, signal, seconds) + stDriftMv(drift, signal, seconds);
        beat.event[s] = EventKind::none;
        for (const PlantedEpisode& episode : live) {
            if (episode.signal == signal && underWay(episode, seconds)) {
                beat.event[s] = EventKind::ischaemic;
            }
        }
        if (event) {
            // A planted episode keeps its label when another event runs in the same lead; the
            // event still changes the level, QRS and T wave below.
            if (beat.event[s] == EventKind::none) {
                beat.event[s] = event->kind;
            }
            beat.stChangeMv[s] += share * event->stMv[s];
            // A share of 0.5 with a qrsShare of -0.2 scales the QRS by 0.9. Without an event the
            // scale and the T change keep the values the beat was constructed with.
            beat.qrsScale[s] = 1.0 + share * event->qrsShare[s];
            beat.tChangeMv[s] = share * event->tMv[s];
        }
    }
}

// Beat after beat: normal ones at the rate of the moment, now and then an
// ectopic one early, followed by a compensatory pause.
std::vector<AmbulatoryBeat> planBeats(const SynthOptions& options, const RhythmForm& form,
                                      const RhythmCurves& curves, const AmbulatoryPlan& plan,
                                      std::mt19937_64& beatDraws) {
    // The heart rate must be above zero; 75 per minute gives 0.8 s.
    const double meanRrSeconds = secondsPerMinute / options.heartRateBpm;
    std::vector<AmbulatoryBeat> beats;
    double onsetSeconds = firstOnsetSeconds;
    double rrSeconds = meanRrSeconds;
    bool ectopicNext = false;  // decided with the interval that leads to it
    LiveChanges changes{plan.episodes, plan.otherEvents};
    while (true) {
        const std::vector<PlantedEpisode> live = changes.episodesAt(onsetSeconds);
        const OtherEvent* event = changes.eventAt(onsetSeconds);
        AmbulatoryBeat beat;
        beat.ectopic = ectopicNext;
        // ST and T times follow the square root of the interval that led to this beat: 0.8 s gives
        // 1, 0.5 s about 0.79.
        const double rateScale = std::sqrt(rrSeconds / referenceRrSeconds);
        double qrsSeconds =
            form.qrsSeconds + form.qrsSwingSeconds * curveValue(curves.width, onsetSeconds);
        // Has to precede the ectopic case, whose widths of 0.130 to 0.160 s lie above this upper
        // bound.
        qrsSeconds = std::clamp(qrsSeconds, minQrsSeconds, maxQrsSeconds);
        if (beat.ectopic) {
            qrsSeconds = between(beatDraws, ectopicQrsSeconds[0], ectopicQrsSeconds[1]);
        }
        beat.onsetSample = toSample(onsetSeconds);
        // J lies at least one sample after the onset, and a width of 0.1 s puts it 25 samples on.
        beat.jSample = beat.onsetSample + std::max<std::int64_t>(1, toSample(qrsSeconds));
        // Taken back from the rounded samples, so that the T wave is timed from the J point
        // actually stored: a width of 0.093 s becomes 23 samples, or 0.092 s.
        const double jSeconds =
            static_cast<double>(beat.jSample - beat.onsetSample) / samplesPerSecond;
        // Annotators mark a beat near its onset, some milliseconds either way.
        beat.annotationSample =
            beat.onsetSample + toSample(beat.ectopic ? between(beatDraws, 0.0, 0.040)
                                                     : between(beatDraws, -0.020, 0.012));
        beat.prSeconds = form.prSeconds + 0.01 * curveValue(curves.pr, onsetSeconds);
        // After an ectopic beat the T wave follows J by a fixed 30 ms, whatever the rate.
        beat.tStartSeconds = jSeconds + (beat.ectopic ? 0.03 : form.stSeconds * rateScale);
        const double tLength = (beat.ectopic ? 1.3 : 1.0) * form.tSeconds * rateScale;
        // The peak sits at 60 % of the wave, so it rises more slowly than it falls.
        beat.tPeakSeconds = beat.tStartSeconds + 0.6 * tLength;
        beat.tEndSeconds = beat.tStartSeconds + tLength;
        beat.sScale =
            1.0 + 0.25 * curveValue(curves.sDepth, onsetSeconds) + 0.08 * uniformSigned(beatDraws);
        beat.amplitudeScale = 1.0 + 0.04 * curveValue(curves.amplitude, onsetSeconds);
        setChanges(beat, live, event, plan.stDrift, onsetSeconds);
        // The loop's one exit: a beat whose T wave would reach the record's end is dropped, so the
        // plan holds whole beats.
        if (beat.onsetSample + toSample(beat.tEndSeconds) >= options.lengthSamples) {
            break;
        }
        beats.push_back(beat);

        // The next beat: the rate of the moment, quicker during an episode
        // and during a rate-related change.
        const double rateEvent =
            event ? event->rateGain * episodeShare(event->course, onsetSeconds) : 0.0;
        // Positive swing means faster: with a mean interval of 0.8 s, a swing of 0.2 gives 0.8 /
        // 1.2, about 0.67 s.
        const double swing = 0.08 * curveValue(curves.slowRate, onsetSeconds) +
                             0.03 * curveValue(curves.quickRate, onsetSeconds) +
                             form.episodeRateGain * episodesShare(live, onsetSeconds) + rateEvent;
        const double normalRr = std::max(shortestRrSeconds, meanRrSeconds / (1.0 + swing));
        // Two ectopic beats never follow each other, and after an ectopic beat the draw itself is
        // skipped.
        ectopicNext = !beat.ectopic && uniform01(beatDraws) < form.ectopicShare;
        double nextRr = normalRr;
        if (beat.ectopic) {
            // rrSeconds is still the short interval here, so it must not be updated earlier. With
            // a normal 0.8 s and an early beat after 0.5 s the pause is 1.1 s, and both together
            // last two normal intervals.
            nextRr = 2.0 * normalRr - rrSeconds;  // the pause makes up for the early beat
        } else if (ectopicNext) {
            nextRr = normalRr * between(beatDraws, 0.55, 0.70);
        }
        rrSeconds = nextRr;
        onsetSeconds += nextRr;
    }
    return beats;
}

// Steps come out in time order, the first after 30 to 600 s; a short record may have none.
std::vector<MotionStep> planMotion(std::mt19937_64& generator, std::int64_t lengthSamples) {
    std::vector<MotionStep> steps;
    double seconds = between(generator, 30.0, 600.0);
    while (toSample(seconds) < lengthSamples) {
        MotionStep step;
        step.sample = toSample(seconds);
        for (double& mv : step.stepMv) {
            mv = between(generator, -0.6, 0.6);
        }
        // The draw is a time constant in seconds: for 1 s the factor is 1 - 1/250 = 0.996, which
        // leaves about 37 % of the step after 250 samples.
        step.keptPerSample = 1.0 - 1.0 / (between(generator, 0.3, 1.5) * samplesPerSecond);
        steps.push_back(step);
        seconds += between(generator, 60.0, 900.0);
    }
    return steps;
}

// The next gap counts from the drawn end of a burst, so bursts are in time order and do not
// overlap.
std::vector<MuscleBurst> planMuscle(std::mt19937_64& generator, std::int64_t lengthSamples) {
    std::vector<MuscleBurst> bursts;
    double seconds = between(generator, 10.0, 240.0);
    while (toSample(seconds) < lengthSamples) {
        MuscleBurst burst;
        burst.firstSample = toSample(seconds);
        seconds += between(generator, 1.0, 6.0);
        // A burst that runs past the end is cut at the last sample; as it starts within the
        // record, its last sample is never before its first.
        burst.lastSample = std::min(lengthSamples - 1, toSample(seconds));
        for (double& sd : burst.sdMv) {
            sd = between(generator, 0.02, 0.12);
        }
        bursts.push_back(burst);
        seconds += between(generator, 20.0, 300.0);
    }
    return bursts;
}

}  // namespace

AmbulatoryPlan planRecord(const SynthOptions& options, const Parts& parts) {
    AmbulatoryPlan plan;
    plan.lengthSamples = options.lengthSamples;
    const double durationSeconds = static_cast<double>(options.lengthSamples) / samplesPerSecond;

    std::mt19937_64 morphology = makeGenerator(options.seed, RandomStream::morphology);
    for (LeadForm& lead : plan.leads) {
        lead = drawLead(morphology);
    }
    RhythmForm form;
    form.qrsSeconds = between(morphology, 0.075, 0.110);
    form.qrsSwingSeconds = between(morphology, 0.003, 0.010);
    form.prSeconds = between(morphology, 0.13, 0.19);
    form.stSeconds = between(morphology, 0.08, 0.12);
    form.tSeconds = between(morphology, 0.18, 0.26);
    form.ectopicShare = between(morphology, 0.002, 0.012);
    form.episodeRateGain = between(morphology, 0.05, 0.20);

    // Leaving the episodes out shifts no draw of the other streams, though beats still move, since
    // an episode quickens the rate.
    if (options.plantEpisodes) {
        std::mt19937_64 episodeDraws = makeGenerator(options.seed, RandomStream::episodes);
        plan.episodes = planEpisodes(episodeDraws, durationSeconds);
    }
    std::mt19937_64 rhythm = makeGenerator(options.seed, RandomStream::rhythm);
    RhythmCurves curves;
    curves.slowRate = makeSmoothCurve(rhythm, 60.0, durationSeconds);
    curves.quickRate = makeSmoothCurve(rhythm, 4.0, durationSeconds);
    curves.width = makeSmoothCurve(rhythm, 300.0, durationSeconds);
    curves.pr = makeSmoothCurve(rhythm, 120.0, durationSeconds);
    curves.sDepth = makeSmoothCurve(rhythm, 20.0, durationSeconds);
    curves.amplitude = makeSmoothCurve(rhythm, 4.0, durationSeconds);
    std::mt19937_64 eventDraws = makeGenerator(options.seed, RandomStream::otherEvents);
    std::vector<OtherEvent> events = planOtherEvents(eventDraws, durationSeconds);
    // The events are drawn either way; when the part is off, the plan's list stays empty and
    // planBeats sees none.
    if (parts.otherEvents) {
        plan.otherEvents = std::move(events);
    }
    std::mt19937_64 driftDraws = makeGenerator(options.seed, RandomStream::stDrift);
    StDrift drift = planStDrift(driftDraws, durationSeconds);
    if (parts.stDrift) {
        plan.stDrift = std::move(drift);
    }
    std::mt19937_64 beatDraws = makeGenerator(options.seed, RandomStream::beatForm);
    // Needs the episodes, other events and drift already in the plan, since it reads all three
    // from there.
    plan.beats = planBeats(options, form, curves, plan, beatDraws);

    std::mt19937_64 artefacts = makeGenerator(options.seed, RandomStream::artefacts);
    std::vector<MotionStep> motion = planMotion(artefacts, options.lengthSamples);
    // Shares its generator with the motion steps and is drawn after them, even when those are
    // switched off; otherwise the bursts would move with that switch.
    std::vector<MuscleBurst> muscle = planMuscle(artefacts, options.lengthSamples);
    if (parts.motionSteps) {
        plan.motionSteps = std::move(motion);
    }
    if (parts.muscleBursts) {
        plan.muscleBursts = std::move(muscle);
    }

    std::mt19937_64 breathing = makeGenerator(options.seed, RandomStream::breathing);
    Baseline& baseline = plan.baseline;
    baseline.breathsPerSecond = between(breathing, 0.2, 0.32);
    baseline.breathingRate = makeSmoothCurve(breathing, 30.0, durationSeconds);
    baseline.breathingDepth = makeSmoothCurve(breathing, 20.0, durationSeconds);
    for (std::size_t signal = 0; signal < signalCount; ++signal) {
        // With a wander of 0.3 mV the swing is 0.03 to 0.12 mV in size. The wander scales the
        // result without changing the number of draws, so another setting keeps the same breathing
        // pattern.
        baseline.breathingMv[signal] =
            either(breathing) * options.wanderMv * between(breathing, 0.1, 0.4);
        baseline.driftMv[signal] = 0.5 * options.wanderMv;
        baseline.drift[signal] = makeSmoothCurve(breathing, 25.0, durationSeconds);
    }
    return plan;
}

}  // namespace ecgsynth::ambulatory
