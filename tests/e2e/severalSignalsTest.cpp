// stlog --method adaptive on both signals of a generated Holter-like record
// in one run, against one run a signal: with each signal's own QRS bounds the
// rows and episodes are those of the separate runs, in one CSV with a signal
// column and one episode file that stscore reads each signal out of.
#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::runShell;
using testsupport::shellQuote;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// The lines of one signal out of a CSV with a signal column, that column taken out.
std::string signalLines(const std::string& csv, const std::string& signal) {
    const std::vector<std::string> lines = linesOf(csv);
    std::string header = lines.front();
    header.erase(header.find("signal,"), std::string("signal,").size());
    std::string kept = header + "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t first = lines[i].find(',');
        const std::size_t second = lines[i].find(',', first + 1);
        if (lines[i].substr(first + 1, second - first - 1) != signal) continue;
        kept += lines[i].substr(0, first + 1) + lines[i].substr(second + 1) + "\n";
    }
    return kept;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SeveralSignals : public ::testing::Test {
protected:
    void SetUp() override {
        // 20 minutes of the default seed: one planted ischaemic episode on
        // each lead, among changes that are not ischaemic.
        const auto made = run(shellQuote(ECGSYNTH_PATH) + " --profile ambulatory --minutes 20 .");
        ASSERT_EQ(made.status, 0) << made.err;
    }

    testsupport::ShellResult run(const std::string& command) {
        return runShell("WFDB=. " + command, dir_.path());
    }
    testsupport::ShellResult stlog(const std::string& arguments) {
        return run(shellQuote(STLOG_PATH) + " --method adaptive -r 100 -a atr " + arguments);
    }
    testsupport::ShellResult stscore(const std::string& arguments) {
        return run(shellQuote(STSCORE_PATH) + " -r 100 -a ste " + arguments);
    }
    std::string read(const std::string& name) { return testsupport::readFile(dir_.path() / name); }

    testsupport::TempDir dir_;
};

TEST_F(SeveralSignals, OwnBoundsGiveTheOneSignalRunsRowsAndEpisodesInOneCsvAndOneFile) {
    for (const char* signal : {"0", "1"}) {
        const auto one =
            stlog(std::string("-s ") + signal + " --csv s" + signal + ".csv --episodes e" + signal);
        ASSERT_EQ(one.status, 0) << one.err;
    }
    const auto both =
        stlog("-s 0,1 --fiducials per-signal --csv both.csv --episodes eb --svg both.svg");
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.err, "");
    const auto all = stlog("-s all --fiducials per-signal --csv all.csv --episodes ea");
    ASSERT_EQ(all.status, 0) << all.err;

    const std::string csv = read("both.csv");
    EXPECT_EQ(csv.rfind("beat,signal,beat_sample,type,", 0), 0u);
    EXPECT_EQ(signalLines(csv, "0"), read("s0.csv"));
    EXPECT_EQ(signalLines(csv, "1"), read("s1.csv"));
    EXPECT_EQ(read("all.csv"), csv);
    EXPECT_EQ(read("100.ea"), read("100.eb"));
    // Beat by beat, the signals in the order asked for.
    const std::vector<std::string> lines = linesOf(csv);
    ASSERT_EQ(lines.size() % 2, 1u);
    for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
        EXPECT_EQ(fieldsOf(lines[i])[0], fieldsOf(lines[i + 1])[0]);
        EXPECT_EQ(fieldsOf(lines[i])[1], "0");
        EXPECT_EQ(fieldsOf(lines[i + 1])[1], "1");
    }

    for (const char* signal : {"0", "1"}) {
        SCOPED_TRACE(std::string("signal ") + signal);
        const auto fromBoth = stscore(std::string("eb -s ") + signal);
        const std::string oneName = std::string("e") + signal;
        const auto fromOne = stscore(oneName + " -s " + signal);
        ASSERT_EQ(fromBoth.status, 0) << fromBoth.err;
        // The same report but for the test file's name.
        std::string expected = fromOne.out;
        expected.replace(expected.find("100." + oneName), 6, "100.eb");
        EXPECT_EQ(fromBoth.out, expected);
        // Each lead's planted ischaemic episode is found.
        EXPECT_EQ(linesOf(fromBoth.out).back().rfind("episode Se 1/1 ", 0), 0u) << fromBoth.out;
    }
    // One picture, a trend for each signal.
    EXPECT_EQ(occurrences(read("both.svg"), "Relative ST deviation of every beat"), 2u);
}

TEST_F(SeveralSignals, JointBoundsPutEachBeatsOnsetAndJAtOneInstantOnEverySignal) {
    const auto joint = stlog("-s 0,1 --csv joint.csv --episodes ej");
    ASSERT_EQ(joint.status, 0) << joint.err;
    const std::vector<std::string> lines = linesOf(read("joint.csv"));
    const std::vector<std::string> names = fieldsOf(lines.front());
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < names.size(); ++i) column[names[i]] = i;
    std::size_t measured = 0;
    std::size_t ectopic = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
        const std::vector<std::string> first = fieldsOf(lines[i]);
        const std::vector<std::string> second = fieldsOf(lines[i + 1]);
        if (first[column["j_sample"]].empty() || second[column["j_sample"]].empty()) continue;
        ++measured;
        // Ectopic beats too: each lead places one on its own QRS, which
        // lies elsewhere on each, but the beat has one onset and one J.
        if (first[column["average"]] == "not-normal") ++ectopic;
        const auto distance = [&](const char* point) {
            return std::abs(std::stoll(first[column[point]]) - std::stoll(second[column[point]]));
        };
        SCOPED_TRACE("beat " + first[0]);
        EXPECT_EQ(distance("onset_sample"), 0);
        // J is steadied over each signal's latest beats, on its own layout.
        EXPECT_LE(distance("j_sample"), 1);
        EXPECT_LE(distance("st_sample"), 1);
    }
    EXPECT_GT(measured, 1000u);
    EXPECT_GT(ectopic, 0u);
    // Each lead's planted ischaemic episode is found.
    for (const char* signal : {"0", "1"}) {
        const auto scored = stscore(std::string("ej -s ") + signal);
        EXPECT_EQ(linesOf(scored.out).back().rfind("episode Se 1/1 ", 0), 0u) << scored.out;
    }
}

}  // namespace
