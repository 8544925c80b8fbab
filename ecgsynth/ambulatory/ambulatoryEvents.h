// The ST and T changes of an ambulatory record that are not ischaemia, as the
// Long-Term ST Database annotates them: heart-rate related ST change, axis
// shifts (a change of body position), T-wave changes without ST change; and
// beneath everything, a slow drift of each lead's ST level. They are what a
// detector's false episodes fall on in real records.
#pragma once

#include <random>
#include <vector>

#include "ecgsynth/ambulatory/ambulatoryEpisodes.h"
#include "ecgsynth/ambulatory/ambulatoryLayout.h"
#include "ecgsynth/smoothCurve.h"

namespace ecgsynth::ambulatory {

// What is under way in one lead at one beat; the truth file's words for them.
enum class EventKind { none, ischaemic, rateRelated, axisShift, tChange };
const char* eventWord(EventKind kind);

// One event over both leads. Its course is that of an episode (a ramp in, a
// plateau, a ramp out), with the changes at the plateau per lead; the shape's
// signal and extremeMv are not used.
struct OtherEvent {
    EventKind kind = EventKind::rateRelated;
    PlantedEpisode course;
    double stMv[signalCount] = {0.0, 0.0};      // ST level (rate-related, axis shift)
    double qrsShare[signalCount] = {0.0, 0.0};  // QRS amplitude, a share more or less (axis)
    double tMv[signalCount] = {0.0, 0.0};       // T wave amplitude (T change)
    double rateGain = 0.0;                      // the rate, a share faster (rate-related)
};

// Events one after another, one at a time, none in the first minute. They
// come whenever they come, ischaemic episodes or not, as in real records:
// where both are under way in a lead, the lead's changes add up and the truth
// names the ischaemic episode.
std::vector<OtherEvent> planOtherEvents(std::mt19937_64& generator, double durationSeconds);

double eventEndSeconds(const PlantedEpisode& course);

// The event as an ST episode of one lead, in the database's marks; only
// rate-related changes and axis shifts that pass 0.1 mV are such episodes.
bool isStEpisode(const OtherEvent& event, int signal);
PlantedEpisode leadEpisode(const OtherEvent& event, int signal);

// Each lead's slow ST drift: a smooth curve over minutes, its size drawn per
// lead, zero at the reference stretch's middle so the reference level holds.
struct StDrift {
    double mv[signalCount] = {0.0, 0.0};
    SmoothCurve curve[signalCount];
};
StDrift planStDrift(std::mt19937_64& generator, double durationSeconds);
double stDriftMv(const StDrift& drift, int signal, double seconds);

}  // namespace ecgsynth::ambulatory
