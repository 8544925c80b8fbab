// Result and Status: a failure keeps its message and its kind wherever it is
// passed on with failureOf, and a success carries no message.
#include "common/result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

common::Result<int> parsedCount(bool fails, common::FailureKind kind) {
    if (fails) return common::failure("100.hea:2: bad count", kind);
    return common::success(7);
}

// Two layers above the failing one, as a tool's run passes on what a reader found.
common::Status checkedRun(bool fails, common::FailureKind kind) {
    const common::Result<int> count = parsedCount(fails, kind);
    if (!count) return common::failureOf(count);
    return common::success();
}

common::Result<std::string> reportOfRun(bool fails, common::FailureKind kind) {
    const common::Status run = checkedRun(fails, kind);
    if (!run) return common::failureOf(run);
    return common::success(std::string("done"));
}

TEST(Result, AFailurePassedOnKeepsItsMessageAndKind) {
    for (const common::FailureKind kind : {common::FailureKind::data, common::FailureKind::usage}) {
        SCOPED_TRACE(kind == common::FailureKind::usage ? "usage" : "data");
        const common::Result<std::string> report = reportOfRun(true, kind);
        ASSERT_FALSE(report);
        EXPECT_EQ(report.error, "100.hea:2: bad count");
        EXPECT_EQ(report.kind, kind);
    }
}

TEST(Result, SuccessesCarryTheirValueAndNoFailure) {
    const common::Result<std::string> report = reportOfRun(false, common::FailureKind::usage);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, "done");
    const common::Status run = checkedRun(false, common::FailureKind::usage);
    EXPECT_TRUE(run);
    EXPECT_EQ(run.error, "");
}

TEST(Status, AFailureWithAnEmptyMessageIsStillAFailure) {
    const common::Status failed = common::failure("");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.kind, common::FailureKind::data);
}

}  // namespace
