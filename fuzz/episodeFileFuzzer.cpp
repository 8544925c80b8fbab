// stscore's files as they come: two annotation files of any bytes, a
// reference and a test, read for the ST marks of one signal as stscore reads
// them (a stream, times rescaled to the record's rate), then made episodes,
// clipped and scored. Either file is refused with one message that names it,
// or its marks lie in time order within the record, its episodes within the
// record and in onset order, and the figures are counts within their sets.
//
// Input: a byte for the signal (its value mod 10) and the record's rate
// (250, 360, 1000 or 128 by the byte's tens), three bytes the record's length
// in samples (at least 1), two the start sample (mod the length), two the
// reference file's length in bytes; then the reference's bytes, and the rest
// the test's.
#include "record/annotationReader.h"
#include "record/recordAnnotations.h"
#include "record/stEpisodes.h"
#include "stscore/episodeMarks.h"
#include "stscore/episodeScore.h"
#include "stscore/scoreReport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    const int signal = data[0] % 10;
    constexpr double rates[] = {250, 360, 1000, 128};
    const double frequency = rates[(data[0] / 10) % 4];
    const std::int64_t length = 1 + (data[1] << 16 | data[2] << 8 | data[3]);
    const std::int64_t start = (data[4] << 8 | data[5]) % length;
    const std::size_t referenceBytes = std::min<std::size_t>(data[6] << 8 | data[7], size - 8);
    const std::string_view files(reinterpret_cast<const char*>(data) + 8, size - 8);
    const std::string_view referenceFile = files.substr(0, referenceBytes);
    const std::string_view testFile = files.substr(referenceBytes);

    std::vector<stscore::ScoredEpisode> sets[2];
    const std::string_view bytesOf[2] = {referenceFile, testFile};
    const char* names[2] = {"fuzz.atr", "fuzz.st"};
    for (int f = 0; f < 2; ++f) {
        record::RecordAnnotationReader file(record::AnnotationReader::fromBytes(bytesOf[f],
                                                                                names[f]),
                                            frequency);
        const auto marks = stscore::readStMarks(file, signal, length);
        if (!marks) {
            require(marks.error.rfind(std::string(names[f]) + ": ", 0) == 0);
            require(marks.error.find('\n') == std::string::npos);
            return 0;
        }
        const std::vector<record::Annotation>& ofSignal = marks->ofSignal;
        require(static_cast<std::int64_t>(ofSignal.size()) <= marks->allSignals);
        for (std::size_t i = 0; i < ofSignal.size(); ++i) {
            const record::Annotation& mark = ofSignal[i];
            require(mark.sample >= 0 && mark.sample <= length);
            if (i > 0) require(ofSignal[i - 1].sample <= mark.sample);
        }
        const std::vector<record::StEpisode> episodes =
            record::stEpisodesOfSignal(ofSignal, signal, length);
        for (const record::StEpisode& episode : episodes) {
            require(episode.signal == signal);
            require(episode.onsetSample >= 0 && episode.onsetSample <= episode.endSample &&
                    episode.endSample <= length);
        }
        sets[f] = stscore::clipToStart(episodes, start);
        for (std::size_t i = 0; i < sets[f].size(); ++i) {
            const stscore::ScoredEpisode& episode = sets[f][i];
            require(episode.onset >= start && episode.end > episode.onset && episode.end <= length);
            if (i > 0) require(sets[f][i - 1].onset <= episode.onset);
        }
    }

    const stscore::ScoreFigures figures = stscore::scoreEpisodes(sets[0], sets[1]);
    require(figures.detectedReference >= 0 &&
            figures.detectedReference <= static_cast<std::int64_t>(sets[0].size()));
    require(figures.matchedTest >= 0 &&
            figures.matchedTest <= static_cast<std::int64_t>(sets[1].size()));
    require(figures.overlapSamples >= 0 &&
            figures.overlapSamples <= std::min(figures.referenceSamples, figures.testSamples));
    require(stscore::formatSummaryLine(figures, frequency).rfind("episode Se ", 0) == 0);
    return 0;
}
