// ST episode marks: the texts written, and episodes read back from files as
// the European ST-T Database writes them, including the cut ones of an excerpt.
#include "record/stEpisodes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using record::Annotation;
using record::StDirection;
using record::StEpisode;
namespace code = record::annotationCode;

Annotation mark(std::int64_t sample, std::string text, int markCode = code::stChange) {
    Annotation a;
    a.sample = sample;
    a.code = markCode;
    a.aux = std::move(text);
    return a;
}

StEpisode episode(int signal, StDirection direction, std::int64_t onset, std::int64_t end,
                  std::optional<std::int64_t> extreme, int microvolts) {
    StEpisode e;
    e.signal = signal;
    e.direction = direction;
    e.onsetSample = onset;
    e.endSample = end;
    e.extremeSample = extreme;
    e.extremeMicrovolts = microvolts;
    return e;
}

std::string describe(const std::vector<StEpisode>& episodes) {
    std::string text;
    for (const StEpisode& e : episodes)
        text += "{signal " + std::to_string(e.signal) +
                (e.direction == StDirection::elevation ? " +" : " -") + " " +
                std::to_string(e.onsetSample) + ".." + std::to_string(e.endSample) + " extreme " +
                (e.extremeSample ? std::to_string(*e.extremeSample) : "none") + " " +
                std::to_string(e.extremeMicrovolts) + "}";
    return text;
}

TEST(StEpisodeAnnotations, MarkOnsetExtremeAndEndInTimeOrder) {
    const std::vector<Annotation> marks = record::stEpisodeAnnotations(
        {episode(0, StDirection::elevation, 100, 9000, 4000, 120),
         episode(1, StDirection::depression, 50, 20000, 7000, -150),
         episode(0, StDirection::depression, 12000, 30000, std::nullopt, 0)});
    std::vector<std::pair<std::int64_t, std::string>> seen;
    for (const Annotation& a : marks) {
        EXPECT_EQ(a.code, code::stChange);
        seen.emplace_back(a.sample, a.aux);
    }
    const std::vector<std::pair<std::int64_t, std::string>> expected = {
        {50, "(ST1-"},   {100, "(ST0+"},   {4000, "AST0+120"}, {7000, "AST1-150"},
        {9000, "ST0+)"}, {12000, "(ST0-"}, {20000, "ST1-)"},   {30000, "ST0-)"}};
    EXPECT_EQ(seen, expected);
}

TEST(StEpisodesOfSignal, ReadBackWhatWasWrittenThroughTheFileFormat) {
    const std::vector<StEpisode> written = {episode(1, StDirection::elevation, 250, 9000, 4000,
                                                    120),
                                            episode(1, StDirection::depression, 12000, 30000, 20000,
                                                    -310)};
    const auto bytes = record::encodeAnnotations(record::stEpisodeAnnotations(written), "x.ste");
    ASSERT_TRUE(bytes) << bytes.error;
    const auto annotations = record::parseAnnotations(*bytes, "x.ste");
    ASSERT_TRUE(annotations) << annotations.error;
    EXPECT_EQ(describe(record::stEpisodesOfSignal(*annotations, 1, 50000)), describe(written));
    EXPECT_TRUE(record::stEpisodesOfSignal(*annotations, 0, 50000).empty());
}

TEST(StEpisodesOfSignal, NoEpisodeWritesOnlyTheEndWord) {
    const auto bytes = record::encodeAnnotations(record::stEpisodeAnnotations({}), "x.ste");
    ASSERT_TRUE(bytes) << bytes.error;
    EXPECT_EQ(*bytes, std::string(2, '\0'));
}

struct ReadCase {
    const char* name;
    std::vector<Annotation> annotations;
    std::vector<StEpisode> expected;
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class StEpisodesOfSignalCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StEpisodesOfSignalCases, ReadAsTheDatabaseMeansThem) {
    EXPECT_EQ(describe(record::stEpisodesOfSignal(GetParam().annotations, 0, 225000)),
              describe(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StEpisodesOfSignalCases,
    ::testing::Values(ReadCase{"NulTerminatedTexts",
                               {mark(10, std::string("(ST0-\0", 6)), mark(20, "AST0-200"),
                                mark(30, std::string("ST0-)\0", 6))},
                               {episode(0, StDirection::depression, 10, 30, 20, -200)}},
                      ReadCase{"UnderWayAtTheStart",
                               {mark(36528, "ST0-)")},
                               {episode(0, StDirection::depression, 0, 36528, std::nullopt, 0)}},
                      ReadCase{"RunsToTheEnd",
                               {mark(5000, "(ST0+"), mark(6000, "AST0+90")},
                               {episode(0, StDirection::elevation, 5000, 225000, 6000, 90)}},
                      ReadCase{"LargestOfTwoExtremes",
                               {mark(10, "(ST0+"), mark(20, "AST0+150"), mark(25, "AST0+400"),
                                mark(26, "AST0+300"), mark(30, "ST0+)")},
                               {episode(0, StDirection::elevation, 10, 30, 25, 400)}},
                      ReadCase{"OtherSignalsTypesAndTextsPassedOver",
                               {mark(5, "(ST1+"), mark(6, "(T0+", code::tWaveChange),
                                mark(7, "(ST0+", code::note), mark(8, "(ST0x"), mark(9, "AST0+1x"),
                                mark(10, "(ST0+"), mark(40, "ST0+)"), mark(50, "ST1+)")},
                               {episode(0, StDirection::elevation, 10, 40, std::nullopt, 0)}},
                      ReadCase{"AnOnsetEndsAnOpenEpisode",
                               {mark(10, "(ST0+"), mark(20, "(ST0-"), mark(30, "ST0-)")},
                               {episode(0, StDirection::elevation, 10, 20, std::nullopt, 0),
                                episode(0, StDirection::depression, 20, 30, std::nullopt, 0)}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace
