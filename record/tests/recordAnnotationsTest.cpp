// The record's annotations read one at a time agree with applyAnnotationNotes
// on the whole list: notes left out, times rescaled, errors the same.
#include "record/recordAnnotations.h"

#include "record/annotation.h"
#include "record/annotationNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using record::Annotation;
namespace code = record::annotationCode;

Annotation at(std::int64_t sample, int annotationCode, std::string aux = "") {
    Annotation a;
    a.sample = sample;
    a.code = annotationCode;
    a.aux = std::move(aux);
    return a;
}

// No expected times are written down: applyAnnotationNotes on the whole list is the reference, so
// a mistake common to both ways would pass here.
TEST(RecordAnnotationReader, GivesWhatApplyAnnotationNotesGivesForTheWholeList) {
    struct Case {
        const char* name;
        std::vector<Annotation> file;
        double frequency;
    };
    // In the rescaled case the file counts 1000 ticks a second and the record 250 samples, so time
    // 500 corresponds to sample 125, while 1001 falls between two samples and tests the rounding.
    // The same list ends with a note after the beats, which the streaming reader meets only once
    // it has given them out.
    const std::vector<Case> cases = {
        {"no notes", {at(10, code::normal), at(370, code::ventricularPremature)}, 360},
        {"a resolution to rescale",
         {at(0, code::note, "## time resolution: 1000"), at(0, code::note, "## other"),
          at(500, code::normal), at(1001, code::normal), at(0, code::note, "## late")},
         250},
        {"the record's own resolution",
         {at(0, code::note, "## time resolution: 360"), at(9, 1)},
         360},
        {"notes only", {at(0, code::note, "## time resolution: 500")}, 360},
        {"an empty file", {}, 360},
        {"a bad resolution", {at(0, code::note, "## time resolution: fast"), at(5, 1)}, 360},
        {"a time out of range",
         {at(0, code::note, "## time resolution: 0.001"), at(std::int64_t{1} << 30, 1)},
         1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = record::encodeAnnotations(c.file, "r.atr");
        ASSERT_TRUE(bytes) << bytes.error;
        const auto whole = record::applyAnnotationNotes(c.file, c.frequency, "r.atr");

        record::RecordAnnotationReader reader(record::AnnotationReader::fromBytes(*bytes, "r.atr"),
                                              c.frequency);
        std::vector<Annotation> streamed;
        std::string error;
        // next has three outcomes, tested in this order: a failure, whose message is kept; an
        // empty value, which is the end of the annotations; or one annotation.
        for (;;) {
            const auto next = reader.next();
            if (!next) {
                error = next.error;
                break;
            }
            if (!*next) break;
            streamed.push_back((*next)->annotation);
        }
        // When the whole list is refused only the messages are compared, because the reader may
        // have given out annotations before it met the error.
        if (!whole) {
            EXPECT_EQ(error, whole.error);
            continue;
        }
        EXPECT_EQ(error, "");
        EXPECT_EQ(streamed, *whole);
    }
}

}  // namespace
