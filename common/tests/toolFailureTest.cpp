// A tool's failure: one line "tool: message" on standard error and the status
// that the caller or the failure's kind gives.
#include "common/exitStatus.h"
#include "common/toolFailure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ToolLine, IsTheToolsNameTheMessageAndOneNewline) {
    EXPECT_EQ(common::toolLine("rdsamp", "100.hea: no such file"),
              "rdsamp: 100.hea: no such file\n");
    EXPECT_EQ(common::toolLine("stana", ""), "stana: \n");
    // Bytes after a NUL stay: the message is written whole, not as a C string.
    EXPECT_EQ(common::toolLine("stlog", std::string("a\0b", 3)), std::string("stlog: a\0b\n", 11));
}

TEST(ReportFailure, WritesTheLineOnStandardErrorAndGivesTheStatus) {
    struct Case {
        const char* name;
        common::Failure failed;
        int status;
    };
    const Case cases[] = {
        {"a data failure", common::failure("cannot read 100.dat"), common::dataErrorStatus},
        {"a usage failure found late",
         common::failure("the stretch -f 10 -t 5 is empty", common::FailureKind::usage),
         common::usageErrorStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const int status = common::reportFailure("beatfile", c.failed);
        // A usage failure ends as every mistake on the command line does.
        const std::string ending =
            c.failed.kind == common::FailureKind::usage ? " (beatfile -h shows the options)" : "";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "beatfile: " + c.failed.message + ending + "\n");
        EXPECT_EQ(status, c.status);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(common::reportUsageError("stscore", "no record given (-r RECORD)"),
              common::usageErrorStatus);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "stscore: no record given (-r RECORD) (stscore -h shows the options)\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(common::reportFailure("stana", "przerwano", common::interruptedStatus), 130);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "stana: przerwano\n");
}

}  // namespace
