// The QRS's bounds found from several signals' average beats at once, on
// beats drawn with known onsets and J points, each signal's shape aligned on
// its own fiducial point as the meter aligns them.
#include "stmeasure/jointFiducials.h"
#include "stmeasure/tests/syntheticBeat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace stmeasure {
namespace {

using testing::BeatGeometry;

constexpr double samplesPerSecond = 250;
constexpr std::size_t center = 85;    // the fiducial point's place in every shape
constexpr std::size_t length = 166;   // from 340 ms before it to 320 ms after
constexpr std::size_t onsetAt = 200;  // the QRS onset, in the samples the leads are drawn in

struct Lead {
    BeatShape shape;
    std::size_t fiducial = 0;  // in the drawn samples
};

// A lead drawn over 600 samples with its QRS onset at onsetAt, plus noise of
// the given SD, cut around its steepest sample.
Lead drawLead(const BeatGeometry& beat, double noiseMillivolts, unsigned seed, bool flat = false) {
    std::vector<double> drawn = flat ? std::vector<double>(600, 0.0)
                                     : testing::beatSamples(beat, samplesPerSecond, onsetAt, 600);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, noiseMillivolts);
    if (noiseMillivolts > 0)
        for (double& sample : drawn) sample += noise(random);
    Lead lead;
    lead.fiducial = *steepestSample(drawn, onsetAt - 25, onsetAt + 38, samplesPerSecond);
    lead.shape.assign(drawn.begin() + static_cast<std::ptrdiff_t>(lead.fiducial - center),
                      drawn.begin() + static_cast<std::ptrdiff_t>(lead.fiducial - center + length));
    return lead;
}

// Where own's layout lies against the neighbour's: position p of own is p + shift of its.
NeighbourAverage neighbourOf(const Lead& own, const Lead& other) {
    return NeighbourAverage{&other.shape, static_cast<double>(own.fiducial) -
                                              static_cast<double>(other.fiducial)};
}

// A drawn sample's place in own's layout.
double inLayout(const Lead& own, double drawnSample) {
    return drawnSample - static_cast<double>(own.fiducial) + static_cast<double>(center);
}

double trueJ(const BeatGeometry& beat) {
    return static_cast<double>(onsetAt) + beat.qrsSeconds * samplesPerSecond;
}

TEST(JointFiducials, ALeadWithoutAQrsOrLostInNoiseLeavesTheBoundsToTheOther) {
    const BeatGeometry beat;
    const Lead clear = drawLead(beat, 0.005, 1);
    const std::optional<QrsBounds> alone = findQrsBounds(clear.shape, center, samplesPerSecond);
    ASSERT_TRUE(alone);
    const struct {
        const char* name;
        Lead other;
    } others[] = {
        {"a flat lead", drawLead(beat, 0.005, 2, true)},
        {"noise as large as the QRS", drawLead(beat, 0.5, 3, true)},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        const std::optional<QrsBounds> joint =
            jointQrsBounds(clear.shape, center, {neighbourOf(clear, other.other)},
                           samplesPerSecond);
        ASSERT_TRUE(joint);
        EXPECT_DOUBLE_EQ(joint->jPosition, alone->jPosition);
        EXPECT_EQ(joint->lowStretchEnd, alone->onset);
        EXPECT_NEAR(joint->jPosition, inLayout(clear, trueJ(beat)), 2);  // 8 ms
    }
}

TEST(JointFiducials, OnsetWhereTheFirstLeadLeavesTheNoiseAndJWhereTheLeadsShowTheEnd) {
    // Lead 0's last wave is too small to see: its QRS ends 24 ms early. The
    // two other leads show the whole QRS, one of them with its R and S
    // turned over, so that its fiducial point lies elsewhere in the QRS.
    BeatGeometry early;
    early.qrsSeconds = 0.076;
    BeatGeometry whole;
    whole.qrsSeconds = 0.1;
    BeatGeometry turned = whole;
    turned.rMillivolts = -0.8;
    turned.sMillivolts = 0.5;
    const Lead leads[] = {drawLead(early, 0.004, 4), drawLead(whole, 0.004, 5),
                          drawLead(turned, 0.004, 6)};
    for (std::size_t own = 0; own < std::size(leads); ++own) {
        SCOPED_TRACE("measured on lead " + std::to_string(own));
        std::vector<NeighbourAverage> neighbours;
        for (std::size_t other = 0; other < std::size(leads); ++other)
            if (other != own) neighbours.push_back(neighbourOf(leads[own], leads[other]));
        const std::optional<QrsBounds> joint =
            jointQrsBounds(leads[own].shape, center, neighbours, samplesPerSecond);
        ASSERT_TRUE(joint);
        // J from the two leads that show the QRS's end, not the early one.
        EXPECT_NEAR(joint->jPosition, inLayout(leads[own], trueJ(whole)), 2);
        // The onset where the q wave begins, and no later than any lead's crossing.
        EXPECT_NEAR(static_cast<double>(joint->onset),
                    inLayout(leads[own], static_cast<double>(onsetAt)), 2);
        EXPECT_LE(joint->onset, joint->lowStretchEnd);
    }
}

TEST(JointFiducials, OneOnsetAndOneJForTheBeatWhicheverLeadIsMeasured) {
    // The leads' fiducial points lie 60 ms apart: lead 0's steepest slope is
    // its R wave's upstroke, lead 1's its S wave's return. The bounds are one
    // onset and one J of the beat, the same instants in every lead's layout.
    BeatGeometry upright;
    upright.qrsSeconds = 0.1;
    upright.rMillivolts = 1.5;
    upright.sMillivolts = 0.5;
    BeatGeometry deepS = upright;
    deepS.rMillivolts = -0.1;
    deepS.sMillivolts = -1.5;
    const Lead leads[] = {drawLead(upright, 0.01, 8), drawLead(deepS, 0.01, 9)};
    ASSERT_GE(leads[1].fiducial, leads[0].fiducial + 12);
    std::optional<QrsBounds> drawn[2];  // in the drawn samples
    for (std::size_t own = 0; own < 2; ++own) {
        drawn[own] = jointQrsBounds(leads[own].shape, center,
                                    {neighbourOf(leads[own], leads[1 - own])}, samplesPerSecond);
        ASSERT_TRUE(drawn[own]);
        const std::size_t toDrawn = leads[own].fiducial - center;
        drawn[own]->onset += toDrawn;
        drawn[own]->lowStretchEnd += toDrawn;
        drawn[own]->jPosition += static_cast<double>(toDrawn);
    }
    EXPECT_EQ(drawn[0]->onset, drawn[1]->onset);
    EXPECT_EQ(drawn[0]->lowStretchEnd, drawn[1]->lowStretchEnd);
    EXPECT_NEAR(drawn[0]->jPosition, drawn[1]->jPosition, 1e-9);
    EXPECT_NEAR(drawn[0]->jPosition, trueJ(upright), 2);
}

TEST(JointFiducials, BoundsThatMissTheLeadsOwnFiducialPointAreNotTaken) {
    // The measured lead shows no QRS; the other's lies 240 ms after the
    // measured lead's fiducial point, beyond the reach of J from it, where
    // the ST point would leave the measured lead's average.
    const Lead flat = drawLead(BeatGeometry{}, 0.005, 10, true);
    const Lead clear = drawLead(BeatGeometry{}, 0.005, 11);
    const std::optional<QrsBounds> joint =
        jointQrsBounds(flat.shape, center, {NeighbourAverage{&clear.shape, -60.0}},
                       samplesPerSecond);
    EXPECT_FALSE(joint && joint->jPosition > static_cast<double>(center) + 0.2 * samplesPerSecond);
    // Placed 40 ms after it, the other's QRS gives the bounds.
    const std::optional<QrsBounds> near =
        jointQrsBounds(flat.shape, center, {NeighbourAverage{&clear.shape, -10.0}},
                       samplesPerSecond);
    ASSERT_TRUE(near);
    EXPECT_TRUE(boundsReach(*near, center, samplesPerSecond));
    // Moved to a layout whose fiducial point they do not hold, likewise.
    EXPECT_FALSE(movedTo(*near, 60, center, samplesPerSecond));
    const std::optional<QrsBounds> moved = movedTo(*near, -3, center, samplesPerSecond);
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->jPosition, near->jPosition - 3);
}

TEST(JointFiducials, NoiseDoesNotHoldTheCombinedSlopeUpPastTheQrsEnd) {
    // Noise adds its power to every lead's slope, so the magnitude of the
    // slopes of two noisy leads stays above the threshold a while after the
    // QRS has ended; with the noise's share taken out, J lies where it lies
    // on the same leads without noise.
    BeatGeometry whole;
    whole.qrsSeconds = 0.1;
    BeatGeometry turned = whole;
    turned.rMillivolts = -0.8;
    turned.sMillivolts = 0.5;
    double sumOfErrors = 0;
    constexpr unsigned draws = 20;
    for (unsigned seed = 1; seed <= draws; ++seed) {
        const Lead a = drawLead(whole, 0.03, seed);
        const Lead b = drawLead(turned, 0.03, 1000 + seed);
        const std::optional<QrsBounds> joint =
            jointQrsBounds(a.shape, center, {neighbourOf(a, b)}, samplesPerSecond);
        ASSERT_TRUE(joint);
        sumOfErrors += joint->jPosition - inLayout(a, trueJ(whole));
    }
    // Left in, the noise puts J 19 ms late on average.
    EXPECT_NEAR(sumOfErrors / draws, 0, 1);  // 4 ms
}

TEST(JointFiducials, WithoutNeighboursTheLeadsOwnBounds) {
    const Lead lead = drawLead(BeatGeometry{}, 0.01, 7);
    const std::optional<QrsBounds> own = findQrsBounds(lead.shape, center, samplesPerSecond);
    const std::optional<QrsBounds> joint = jointQrsBounds(lead.shape, center, {}, samplesPerSecond);
    ASSERT_TRUE(own && joint);
    EXPECT_DOUBLE_EQ(joint->jPosition, own->jPosition);
    EXPECT_EQ(joint->lowStretchEnd, own->onset);
    EXPECT_LE(joint->onset, own->onset);
}

}  // namespace
}  // namespace stmeasure
