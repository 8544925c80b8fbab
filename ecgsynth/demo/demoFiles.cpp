// The demo record's files, made a block at a time.
#include "ecgsynth/demo/demoFiles.h"

#include <algorithm>
#include <filesystem>

#include "beatfile/beatRecords.h"
#include "ecgsynth/headerFields.h"
#include "ecgsynth/outputFile.h"
#include "ecgsynth/recordOutput.h"
#include "record/annotation.h"
#include "numbers/decimalText.h"
#include "record/signalFileWriter.h"
#include "record/signalReader.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;

// Writes the demo record into a scratch folder handed over by writeStreamedRecord. Blocks of
// samples go from the demo stream into the signal file, while a short tail of signal 0 is carried
// from block to block so that the beat file's isoline and R amplitude can be measured on it.
// Annotations, truth table and header follow once the last sample is written.
constexpr const char* headerSuffix = ".hea";

// Spells out values left at their defaults too, so the line does not depend on them. The length is
// given in samples even if the user gave minutes, and the profile is not named, as demo is the
// default.
std::string commandComment(const SynthOptions& options) {
    return " made by: ecgsynth --record " + options.recordName + " --samples " +
           std::to_string(options.lengthSamples) + " --hr " +
           numbers::formatShortest(options.heartRateBpm) + " --seed " +
           std::to_string(options.seed) + " --noise " + numbers::formatShortest(options.noiseMv) +
           " --wander " + numbers::formatShortest(options.wanderMv) + " --episodes " +
           formatEpisodes(options.episodes);
}

// Signal 0 in mV as the header describes it, from the start of the beat's
// isoline window to its R peak: the beat file's numbers come from the samples
// as written rather than from the model. samples[i] is sample firstSample + i.
beatfile::SignalExcerpt writtenSignal0(const record::RecordHeader& header, std::int64_t firstSample,
                                       const std::vector<int>& samples, std::int64_t beatSample) {
    beatfile::SignalExcerpt excerpt;
    // The window can begin before the first sample held, as for a beat close to the record's
    // start, and is then cut short. The beat itself must lie within samples, since the loop reads
    // up to and including it.
    excerpt.firstSample =
        std::max<std::int64_t>(firstSample,
                               beatfile::isolineWindow(beatSample, header.samplingFrequency).first);
    for (std::int64_t sample = excerpt.firstSample; sample <= beatSample; ++sample) {
        excerpt.millivolts.emplace_back(
            record::toPhysical(header.signals.front(),
                               samples[static_cast<std::size_t>(sample - firstSample)]));
    }
    return excerpt;
}

// The demo record a block at a time: the signal file and the beat file
// grow as the samples are made, the header comes last with the checksums.
common::Result<std::vector<std::string>> writeDemoIntoScratch(const fs::path& scratch,
                                                              const SynthOptions& options,
                                                              std::int64_t blockSamples,
                                                              std::size_t& beatCount) {
    record::RecordHeader header = demoHeaderFields(options);
    const std::string& name = header.recordName;
    auto signals =
        record::SignalFileWriter::create((scratch / fs::u8path(name + ".dat")).u8string(),
                                         signalFileFormat, demoSignalCount);
    if (!signals) {
        return common::failure(signals.error);
    }
    auto beatFile = OutputFile::create((scratch / fs::u8path(name + ".qrs")).u8string());
    if (!beatFile) {
        return common::failure(beatFile.error);
    }
    DemoStream stream = startDemoStream(options);
    // Signal 0 from a little before the block on: a beat's isoline window
    // reaches back 96 ms before it.
    constexpr std::int64_t historySamples = static_cast<std::int64_t>(samplesPerSecond);
    // signal0[i] is sample signal0First + i; the two must change together.
    std::vector<int> signal0;
    std::int64_t signal0First = 0;
    std::size_t nextBeat = 0;
    while (stream.nextSample < options.lengthSamples) {
        // Read before nextDemoBlock, which moves nextSample on; blockEnd below reads it again
        // afterwards.
        const std::int64_t blockFirst = stream.nextSample;
        const std::vector<std::vector<int>> block = nextDemoBlock(stream, blockSamples);
        if (auto appended = signals->append(block); !appended) {
            return common::failure(appended.error);
        }
        // Nothing is held in the first round, so keep is 0. With blocks of 1000 samples, the
        // second round keeps 360, and signal0First becomes 1000 - 360 = 640.
        const std::int64_t keep =
            std::min<std::int64_t>(historySamples, static_cast<std::int64_t>(signal0.size()));
        signal0.erase(signal0.begin(), signal0.end() - keep);
        signal0First = blockFirst - keep;
        signal0.insert(signal0.end(), block.front().begin(), block.front().end());
        const std::int64_t blockEnd = stream.nextSample;
        // An R peak exactly at blockEnd waits for the next round, since its sample is not made
        // yet. One index is enough because the beats are in time order, and a beat is written
        // once.
        for (; nextBeat < stream.beats.size() && stream.beats[nextBeat].rSample < blockEnd;
             ++nextBeat) {
            beatFile->write(beatfile::formatBeatRecord(
                beatLine(header, stream.beats[nextBeat], signal0First, signal0)));
        }
    }
    if (auto finished = signals->finish(); !finished) {
        return common::failure(finished.error);
    }
    if (auto finished = beatFile->finish(); !finished) {
        return common::failure(finished.error);
    }
    // Needs the finished signal file and must come before formatHeader below, which turns the
    // header into text.
    signals->summarize(header);
    // Handed back through the reference, as the return value is taken up by the file names.
    beatCount = stream.beats.size();
    auto annotationBytes = record::encodeAnnotations(beatAnnotations(stream.beats), name + ".atr");
    if (!annotationBytes) {
        return common::failure(annotationBytes.error);
    }
    const std::vector<NamedFile> companions = {{name + ".atr", std::move(*annotationBytes)},
                                               {name + ".truth.csv", truthText(stream.beats)},
                                               {name + headerSuffix, record::formatHeader(header)}};
    if (auto written = writeNamedFiles(scratch, companions); !written) {
        return common::failure(written.error);
    }
    // Must name exactly the files made above, the two streamed ones and the three companions, with
    // the header last.
    return common::success(std::vector<std::string>{name + ".dat", name + ".atr", name + ".qrs",
                                                    name + ".truth.csv", name + headerSuffix});
}

}  // namespace

beatfile::BeatRecord beatLine(const record::RecordHeader& header, const Beat& beat,
                              std::int64_t firstSample, const std::vector<int>& signal0) {
    // Goes back from converter units to mV, so noise and rounding are part of what is measured.
    const beatfile::SignalExcerpt signal =
        writtenSignal0(header, firstSample, signal0, beat.rSample);
    beatfile::BeatRecord line;
    line.beatNumber = beat.number;
    // Comes before the R amplitude, which is taken against it. If no isoline can be measured, 0 mV
    // is used for both.
    line.isolineMillivolts =
        beatfile::measureIsoline(signal, beat.rSample, header.samplingFrequency).value_or(0.0);
    line.sample = beat.rSample;
    line.rrSamples = beat.rrSamples;
    line.code = record::annotationCode::normal;
    line.rAmplitudeMillivolts =
        beatfile::rAmplitudeMillivolts(signal, beat.rSample, line.isolineMillivolts);
    return line;
}

// One annotation for each beat, in beat order and with the normal code, whatever ST deviation was
// planted.
std::vector<record::Annotation> beatAnnotations(const std::vector<Beat>& beats) {
    std::vector<record::Annotation> annotations;
    annotations.reserve(beats.size());
    for (const Beat& beat : beats) {
        record::Annotation annotation;
        annotation.sample = beat.rSample;
        annotation.code = record::annotationCode::normal;
        annotations.push_back(annotation);
    }
    return annotations;
}

// Holds only what is known before any sample exists; writeDemoIntoScratch completes it with
// summarize.
record::RecordHeader demoHeaderFields(const SynthOptions& options) {
    std::vector<std::string> descriptions;
    for (const DemoLead& lead : demoSignals) descriptions.emplace_back(lead.description);
    return headerFields(options.recordName,
                        {samplesPerSecond, adcGainPerMv, adcZero, adcResolutionBits}, descriptions,
                        commandComment(options));
}

// The heading is there even without beats. A beat at sample 1000 with 0.1 mV planted gives
// "1000,0.1"; the value is the plan's, not one measured on the samples.
std::string truthText(const std::vector<Beat>& beats) {
    std::string text = "sample,st_mv\n";
    for (const Beat& beat : beats) {
        text += std::to_string(beat.rSample) + "," + numbers::formatShortest(beat.stMv) + "\n";
    }
    return text;
}

common::Result<std::size_t> writeDemoRecord(const std::string& folder, const SynthOptions& options,
                                            std::int64_t blockSamples) {
    // Filled in by the lambda while writeStreamedRecord runs, so it has to be declared outside. It
    // is read only after the success check, because a failed run may leave it at 0.
    std::size_t beatCount = 0;
    const auto written = writeStreamedRecord(
        folder, options.recordName,
        [&](const fs::path& scratch) {
            return writeDemoIntoScratch(scratch, options, blockSamples, beatCount);
        },
        renameFile, replacingOf(options));
    if (!written) {
        return common::failure(written.error);
    }
    return common::success(beatCount);
}

}  // namespace ecgsynth
