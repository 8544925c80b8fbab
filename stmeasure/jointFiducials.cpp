#include "stmeasure/jointFiducials.h"

#include <algorithm>
#include <cmath>

namespace stmeasure {

namespace {

std::size_t samplesIn(double seconds, double samplesPerSecond) {
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>(std::lround(seconds * samplesPerSecond)));
}

struct PlacedLead {
    const BeatShape* shape = nullptr;
    long shift = 0;  // own's position p is the lead's p + shift
};

// The leads' slopes together: the magnitude of their slopes at own's
// position index, each the difference over half samples on either side.
// How fast the heart's electrical vector moves, as far as these leads show it.
double combinedSlope(const std::vector<PlacedLead>& leads, std::size_t index, std::size_t half,
                     double samplesPerSecond) {
    double sum = 0;
    for (const PlacedLead& lead : leads) {
        const long at = static_cast<long>(index) + lead.shift;
        if (at < 0 || static_cast<std::size_t>(at) >= lead.shape->size()) continue;
        const double slope =
            slopeOver(*lead.shape, static_cast<std::size_t>(at), half, samplesPerSecond);
        sum += slope * slope;
    }
    return std::sqrt(sum);
}

// Where the waves are flat, noise holds the magnitude of the leads' slopes
// up: each lead's noise adds its power to the slopes' squares, so that on a
// noisy record the magnitude stays above the threshold for a while after
// the QRS has ended, and J comes late by as much, more the more leads there
// are; before the QRS, the low stretch ends early. The threshold is held
// against the magnitude with the leads' noise power (noiseSquares, of the
// wide difference; the narrow one has as much more as it is narrower) taken
// out.
class CombinedSlope {
public:
    // The QRS's steepest moment is looked for around the leads' fiducial
    // points, which lie in own's layout from firstCenter to lastCenter.
    CombinedSlope(const std::vector<PlacedLead>& leads, std::size_t firstCenter,
                  std::size_t lastCenter, double samplesPerSecond, double noiseSquares)
        : leads_(leads),
          samplesPerSecond_(samplesPerSecond),
          wide_(samplesIn(slopeHalfWidthSeconds, samplesPerSecond)),
          narrow_(samplesIn(crossingHalfWidthSeconds, samplesPerSecond)),
          flat_(samplesIn(flatStretchSeconds, samplesPerSecond)),
          wideNoiseSquares_(noiseSquares),
          narrowNoiseSquares_(noiseSquares * static_cast<double>(wide_ * wide_) /
                              static_cast<double>(narrow_ * narrow_)),
          steepestAt_(firstCenter) {
        for (std::size_t i = firstCenter > flat_ ? firstCenter - flat_ : 0; i <= lastCenter + flat_;
             ++i) {
            const double here = wide(i);
            if (here > steepest_) {
                steepest_ = here;
                steepestAt_ = i;
            }
        }
        // The one-lead threshold (see findQrsBounds), on the QRS of all the leads.
        low_ = std::max(lowSlopeShare * steepest_,
                        std::min(lowSlopeFloorMillivoltsPerSecond, 0.5 * steepest_));
    }

    double wide(std::size_t index) const {
        return combinedSlope(leads_, index, wide_, samplesPerSecond_);
    }
    double narrow(std::size_t index) const {
        return combinedSlope(leads_, index, narrow_, samplesPerSecond_);
    }
    // The two without the noise's power, for the threshold.
    double wideWithoutNoise(std::size_t index) const {
        return withoutNoise(wide(index), wideNoiseSquares_);
    }
    double narrowWithoutNoise(std::size_t index) const {
        return withoutNoise(narrow(index), narrowNoiseSquares_);
    }
    double steepest() const { return steepest_; }
    std::size_t steepestAt() const { return steepestAt_; }
    double low() const { return low_; }
    std::size_t flat() const { return flat_; }
    std::size_t wideHalf() const { return wide_; }

private:
    static double withoutNoise(double magnitude, double noiseSquares) {
        return std::sqrt(std::max(0.0, magnitude * magnitude - noiseSquares));
    }

    const std::vector<PlacedLead>& leads_;
    double samplesPerSecond_;
    std::size_t wide_;
    std::size_t narrow_;
    std::size_t flat_;
    double wideNoiseSquares_;
    double narrowNoiseSquares_;
    double steepest_ = 0;
    std::size_t steepestAt_;
    double low_ = 0;
};

// J: after center, where the slope falls below the threshold and stays below
// it for flatStretchSeconds, the crossing found on the narrow difference
// within the wide one's half width of it (as on one lead); both without the
// noise's power.
std::optional<double> jAfter(const CombinedSlope& slope, std::size_t center, std::size_t end) {
    std::size_t lowRun = 0;
    for (std::size_t i = center + 1; i < end; ++i) {
        lowRun = slope.wideWithoutNoise(i) < slope.low() ? lowRun + 1 : 0;
        if (lowRun < slope.flat()) continue;
        const std::size_t firstLow = i + 1 - slope.flat();
        const std::size_t half = slope.wideHalf();
        const std::size_t from = firstLow > center + half ? firstLow - half : center + 1;
        for (std::size_t k = from; k <= firstLow + half; ++k) {
            const double here = slope.narrowWithoutNoise(k);
            if (here < slope.low()) {
                const double before = slope.narrowWithoutNoise(k - 1);
                // As findQrsBounds: a search that starts below the threshold
                // places J at its start.
                return static_cast<double>(k - 1) +
                       (before > here
                            ? std::clamp((before - slope.low()) / (before - here), 0.0, 1.0)
                            : 1.0);
            }
        }
        return static_cast<double>(firstLow);
    }
    return std::nullopt;
}

struct Onset {
    std::size_t first = 0;          // where the slope leaves the noise
    std::size_t lowStretchEnd = 0;  // where it crossed the threshold
};

// The onset: before center, the last sample up to which the slope was below
// the threshold for flatStretchSeconds; then back from there, by at most as
// long, to where the slope leaves the noise. The threshold is high enough for
// a sloped ST to count as flat, but before the QRS lies the PR segment, and
// the QRS has begun where the slope leaves the segment's noise.
std::optional<Onset> onsetBefore(const CombinedSlope& slope, std::size_t center, std::size_t first,
                                 double noise) {
    std::size_t lowRun = 0;
    for (std::size_t i = center; i-- > first;) {
        lowRun = slope.wideWithoutNoise(i) < slope.low() ? lowRun + 1 : 0;
        if (lowRun < slope.flat()) continue;
        const std::size_t crossing = i + slope.flat();
        return Onset{onsetLeavingNoise(crossing, slope.flat(), slope.steepest(), noise,
                                       [&](std::size_t at) { return slope.wide(at); }),
                     crossing};
    }
    return std::nullopt;
}

}  // namespace

bool showsQrs(const LeadGeometry& lead) {
    return lead.steepest > 0 && lead.steepest >= jointNoiseMultiple * lead.noise;
}

LeadGeometry leadGeometry(const BeatShape& shape, std::size_t center, double samplesPerSecond) {
    return LeadGeometry{findQrsBounds(shape, center, samplesPerSecond),
                        qrsSteepestSlope(shape, center, samplesPerSecond),
                        slopeNoise(shape, samplesPerSecond)};
}

std::optional<QrsBounds> jointQrsBounds(const BeatShape& own, std::size_t center,
                                        const std::vector<NeighbourAverage>& neighbours,
                                        double samplesPerSecond, const LeadGeometry* ownGeometry) {
    const LeadGeometry ownLead =
        ownGeometry ? *ownGeometry : leadGeometry(own, center, samplesPerSecond);
    const std::optional<QrsBounds> combined =
        combinedQrsBounds(own, center, neighbours, samplesPerSecond, ownLead);
    return combined ? combined : ownLead.bounds;
}

std::optional<QrsBounds> combinedQrsBounds(const BeatShape& own, std::size_t center,
                                           const std::vector<NeighbourAverage>& neighbours,
                                           double samplesPerSecond, const LeadGeometry& ownLead) {
    std::vector<PlacedLead> shown;
    double noiseSquares = 0;
    // Where the fiducial points of the leads that take part lie in own's layout.
    std::size_t firstCenter = own.size();
    std::size_t lastCenter = 0;
    const auto consider = [&](const BeatShape& shape, double shift, const LeadGeometry& lead) {
        if (!showsQrs(lead)) return;
        const long placed = std::lround(shift);
        const long leadCenter = static_cast<long>(center) - placed;
        if (leadCenter < 0 || leadCenter >= static_cast<long>(own.size())) return;
        shown.push_back(PlacedLead{&shape, placed});
        noiseSquares += lead.noise * lead.noise;
        firstCenter = std::min(firstCenter, static_cast<std::size_t>(leadCenter));
        lastCenter = std::max(lastCenter, static_cast<std::size_t>(leadCenter));
    };
    consider(own, 0, ownLead);
    for (const NeighbourAverage& neighbour : neighbours) {
        if (!neighbour.shape || neighbour.shape->empty()) continue;
        consider(*neighbour.shape, neighbour.shift,
                 neighbour.geometry ? *neighbour.geometry
                                    : leadGeometry(*neighbour.shape, center, samplesPerSecond));
    }
    if (shown.empty()) return std::nullopt;

    // One lead alone is the one-lead rule, noise and all, as findQrsBounds has it.
    const CombinedSlope slope(shown, firstCenter, lastCenter, samplesPerSecond,
                              shown.size() > 1 ? noiseSquares : 0.0);
    // The searches start from the QRS's steepest moment in all the leads, not
    // from own's fiducial point: so the bounds are one onset and one J of the
    // beat, the same instants whichever signal's layout they are found in.
    // One lead's is its fiducial point, as findQrsBounds starts from it.
    const std::size_t from = shown.size() > 1 ? slope.steepestAt() : firstCenter;
    const std::size_t reachAfter = samplesIn(latestJSeconds, samplesPerSecond);
    const std::size_t reachBefore = samplesIn(earliestOnsetSeconds, samplesPerSecond);
    const std::size_t end = std::min(own.size(), from + reachAfter + slope.flat() + 1);
    const std::size_t first =
        from > reachBefore + slope.flat() ? from - reachBefore - slope.flat() : 0;
    const std::optional<double> j = jAfter(slope, from, end);
    const std::optional<Onset> onset = onsetBefore(slope, from, first, std::sqrt(noiseSquares));
    if (!j || !onset) return std::nullopt;
    const QrsBounds bounds{onset->first, static_cast<std::size_t>(std::lround(*j)), *j,
                           onset->lowStretchEnd};
    if (!boundsReach(bounds, from, samplesPerSecond) ||
        !boundsReach(bounds, center, samplesPerSecond))
        return std::nullopt;
    return bounds;
}

std::optional<QrsBounds> movedTo(const QrsBounds& bounds, long by, std::size_t fiducial,
                                 double samplesPerSecond) {
    const auto moved = [by](std::size_t at) { return static_cast<long>(at) + by; };
    if (moved(bounds.onset) < 0) return std::nullopt;
    const QrsBounds there{static_cast<std::size_t>(moved(bounds.onset)),
                          static_cast<std::size_t>(std::max(0L, moved(bounds.j))),
                          bounds.jPosition + static_cast<double>(by),
                          static_cast<std::size_t>(std::max(0L, moved(bounds.lowStretchEnd)))};
    if (!boundsReach(there, fiducial, samplesPerSecond)) return std::nullopt;
    return there;
}

bool boundsReach(const QrsBounds& bounds, std::size_t fiducial, double samplesPerSecond) {
    const double j = bounds.jPosition;
    const auto at = static_cast<double>(fiducial);
    return at <= j && j <= at + static_cast<double>(samplesIn(latestJSeconds, samplesPerSecond)) &&
           bounds.lowStretchEnd <= fiducial &&
           bounds.lowStretchEnd + samplesIn(earliestOnsetSeconds, samplesPerSecond) >= fiducial;
}

}  // namespace stmeasure
