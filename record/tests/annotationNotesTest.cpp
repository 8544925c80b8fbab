// The notes an annotation file opens with, and times rescaled from a time
// resolution to the record's frequency.
#include "record/annotationNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using record::Annotation;
namespace code = record::annotationCode;

// The fields not set here keep their defaults, so whole annotations can be compared with ==.
Annotation at(std::int64_t sample, int annotationCode, std::string aux = "") {
    Annotation a;
    a.sample = sample;
    a.code = annotationCode;
    a.aux = std::move(aux);
    return a;
}

// The sample is time * frequency / resolution: 3699 * 125 / 250 is 1849.5 and goes up to 1850,
// while 1 * 360 / 1000 is 0.36 and goes down to 0.
TEST(AnnotationNotes, RescalesToTheNearestSampleWithHalvesUp) {
    struct Case {
        std::int64_t time;
        double resolution;
        double frequency;
        std::int64_t sample;
    };
    const Case cases[] = {
        {3699, 250.0, 125.0, 1850},  // 1849.5
        {3698, 250.0, 125.0, 1849},
        {0, 1000.0, 360.0, 0},
        {1, 1000.0, 360.0, 0},   // 0.36
        {2, 1000.0, 360.0, 1},   // 0.72
        {25, 1000.0, 360.0, 9},  // 9.0
        {7, 2.0, 1.0, 4},        // 3.5
        {1000, 500.0, 1000.0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const auto sample = record::rescaleAnnotationTime(c.time, c.resolution, c.frequency);
        ASSERT_TRUE(sample) << sample.error;
        EXPECT_EQ(*sample, c.sample);
    }
    // 2^61 * 1000 is about 2.3e21, far above the largest 64-bit sample number (about 9.2e18), so
    // it must come back as an error and not as a wrapped value.
    EXPECT_FALSE(record::rescaleAnnotationTime(std::int64_t{1} << 61, 1.0, 1000.0));
}

// Both leading "##" notes go, and the resolution of the first turns time 500 into 500 * 250 / 1000
// = 125. The run of file notes stops at the first annotation that is not one, which is why the
// last "##" note stays although its sample is 0.
TEST(AnnotationNotes, LeadingFileNotesAreLeftOutAndTheirResolutionApplied) {
    const std::vector<Annotation> file = {
        at(0, code::note, "## time resolution: 1000"),
        at(0, code::note, std::string("## other\0", 9)),
        at(0, code::note, "# not a file note"),  // one '#': the record's
        at(500, code::normal),
        at(0, code::note, "## after an annotation"),  // not leading: impossible order, kept
    };
    const auto applied = record::applyAnnotationNotes(file, 250.0, "r.atr");
    ASSERT_TRUE(applied) << applied.error;
    const std::vector<Annotation> expected = {at(0, code::note, "# not a file note"),
                                              at(125, code::normal),
                                              at(0, code::note, "## after an annotation")};
    EXPECT_EQ(*applied, expected);
}

// Only the note is dropped; 7 and 9 are taken as samples already, whatever the frequency passed
// in.
TEST(AnnotationNotes, WithoutAResolutionTimesStay) {
    const std::vector<Annotation> file = {at(0, code::note, "## recorded by hand"),
                                          at(7, code::normal), at(9, code::normal)};
    const auto applied = record::applyAnnotationNotes(file, 360.0, "r.atr");
    ASSERT_TRUE(applied) << applied.error;
    EXPECT_EQ(*applied, std::vector<Annotation>(file.begin() + 1, file.end()));
    // A note at a later time is the record's own.
    EXPECT_FALSE(record::isFileNote(at(1, code::note, "## time resolution: 10")));
    // The text alone does not make a file note: the type must be note and the sample 0.
    EXPECT_FALSE(record::isFileNote(at(0, code::normal, "## time resolution: 10")));
}

TEST(AnnotationNotes, ABadResolutionIsNamed) {
    // "inf" is here because the C library's number parsing accepts it, so a check for a positive
    // number alone would let it through. The empty text must be quoted in the message as "".
    for (const char* number : {"", "0", "-5", "fast", "inf"}) {
        SCOPED_TRACE(number);
        const auto applied = record::applyAnnotationNotes(
            {at(0, code::note, std::string("## time resolution: ") + number)}, 360.0, "r.atr");
        ASSERT_FALSE(applied);
        EXPECT_EQ(applied.error, std::string("r.atr: bad time resolution \"") + number + "\"");
    }
}

}  // namespace
