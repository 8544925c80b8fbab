// An empty stretch is seen from the times alone where their kinds compare.
#include "record/emptyStretch.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of -f and -t texts through record::emptyStretchError, which may answer only where
// the two texts alone prove the stretch empty, and checks that emptyStretchFailure words the same
// finding alike.
TEST(EmptyStretch, SeenFromTheTimesWhereTheyCompare) {
    struct Case {
        const char* name;
        std::optional<std::string> from;
        std::optional<std::string> to;
        bool empty;
    };
    // An end equal to the start already counts as empty: 1:00 and 60 are the same sixty seconds.
    // By contrast, s100 to s101 is in order and gives no error.
    const Case cases[] = {
        {"clock times, -t before -f", "10:00", "5:00", true},
        {"clock times, equal in other spellings", "1:00", "60", true},
        {"clock times in order", "5:00", "10:00", false},
        {"sample numbers, -t before -f", "s200", "s100", true},
        {"sample numbers, equal", "s100", "s100", true},
        {"sample numbers in order", "s100", "s101", false},
        {"from the end", "e", "e", true},
        {"from the end to a time", "e", "1:00", true},
        {"to the end: only the record knows", "10:00", "e", false},
        {"clock time against a sample: only the record knows", "10:00", "s5", false},
        {"no -t", "10:00", std::nullopt, false},
        {"no -f", std::nullopt, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> error = record::emptyStretchError(c.from, c.to);
        EXPECT_EQ(error.has_value(), c.empty);
        if (error) {
            // Both texts are dereferenced here, so a row marked empty has to give both -f and -t.
            EXPECT_EQ(*error, "the stretch -f " + *c.from + " -t " + *c.to +
                                  " is empty: -t must come after -f");
            // The record's own finding of the same stretch says the same, as a usage error.
            const common::Status late = record::emptyStretchFailure(*c.from, *c.to);
            EXPECT_EQ(late.error, *error);
            EXPECT_EQ(late.kind, common::FailureKind::usage);
        }
    }
}

}  // namespace
