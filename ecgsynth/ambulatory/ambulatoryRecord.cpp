// Writing the ambulatory record in pieces: the signal file and the truth file
// grow block by block; annotations, episodes and the header come at the end.
#include "ecgsynth/ambulatory/ambulatoryRecord.h"

#include <algorithm>
#include <iterator>

#include "ecgsynth/recordOutput.h"
#include "ecgsynth/headerFields.h"
#include "ecgsynth/outputFile.h"
#include "record/annotation.h"
#include "numbers/decimalText.h"
#include "numbers/plainDecimal.h"
#include "record/signalFileWriter.h"
#include "record/stEpisodes.h"

namespace ecgsynth::ambulatory {
namespace {

namespace fs = std::filesystem;

// The clean signal kept from before a block: the truth of a beat reaches from
// just before its onset to J+80 ms, well inside two seconds.
constexpr std::int64_t historySamples = 512;

// Six decimals, and a level that rounds to zero without a sign.
std::string millivoltText(double mv) { return numbers::plainFixed(mv, 6); }

// Lists the options that shape the record, for the header's comment. The episodes switch appears
// only when they are off; block size and parts are not mentioned.
std::string commandComment(const SynthOptions& options) {
    return " made by: ecgsynth --profile ambulatory --record " + options.recordName +
           " --samples " + std::to_string(options.lengthSamples) + " --hr " +
           numbers::formatShortest(options.heartRateBpm) + " --seed " +
           std::to_string(options.seed) + " --noise " + numbers::formatShortest(options.noiseMv) +
           " --wander " + numbers::formatShortest(options.wanderMv) +
           (options.plantEpisodes ? "" : " --episodes none");
}

// Uses the shifted annotation sample, not the onset, so these marks scatter around the QRS onset
// while the truth file also carries the J sample itself.
std::vector<record::Annotation> beatAnnotations(const std::vector<AmbulatoryBeat>& beats) {
    std::vector<record::Annotation> annotations;
    annotations.reserve(beats.size());
    for (const AmbulatoryBeat& beat : beats) {
        record::Annotation annotation;
        annotation.sample = beat.annotationSample;
        annotation.code = beat.ectopic ? record::annotationCode::ventricularPremature
                                       : record::annotationCode::normal;
        annotations.push_back(annotation);
    }
    return annotations;
}

// The clean signals over the last stretch made: entry i is sample first + i.
struct CleanHistory {
    // The sample number of entry 0. All four vectors keep the same length, so mv[0] can stand for
    // the others' size.
    std::int64_t first = 0;
    std::vector<double> mv[signalCount];
    std::vector<double> wavesMv[signalCount];

    // Blocks must arrive in order and without gaps, since entries are found by their distance from
    // first.
    void add(const AmbulatoryBlock& block) {
        // Worked out once before anything is appended, because the loop below changes the size of
        // mv[0]. It is 0 for the first block, and never more than the vectors hold, which keeps
        // the erase within range.
        const std::int64_t keep =
            std::min<std::int64_t>(historySamples, static_cast<std::int64_t>(mv[0].size()));
        const auto append = [keep](std::vector<double>& values, const std::vector<double>& more) {
            values.erase(values.begin(), values.end() - keep);
            values.insert(values.end(), more.begin(), more.end());
        };
        for (std::size_t signal = 0; signal < signalCount; ++signal) {
            append(mv[signal], block.cleanMv[signal]);
            append(wavesMv[signal], block.wavesMv[signal]);
        }
        // With blocks of 65536 samples, the second starts at 65536 and keeps 512, so first becomes
        // 65024.
        first = block.firstSample - keep;
    }
    // One past the last sample held.
    std::int64_t end() const { return first + static_cast<std::int64_t>(mv[0].size()); }
};

// The rate-related changes and axis shifts that the database would annotate
// as ST episodes, each lead on its own, in the events' order.
std::vector<record::StEpisode> otherEpisodeMarks(const std::vector<OtherEvent>& events) {
    // One event can give no mark, one or two, as each lead is judged by itself; the number of
    // marks can therefore differ from the number of events.
    std::vector<record::StEpisode> marks;
    for (const OtherEvent& event : events) {
        for (int signal = 0; signal < static_cast<int>(signalCount); ++signal) {
            if (isStEpisode(event, signal)) {
                marks.push_back(episodeMarks(leadEpisode(event, signal), samplesPerSecond));
            }
        }
    }
    return marks;
}

}  // namespace

// The order of the fields must match truthHeaderLine, which names the columns.
std::string formatTruthLine(const TruthLine& line) {
    return std::to_string(line.annotationSample) + (line.ectopic ? ",V," : ",N,") +
           std::to_string(line.signal) + "," + std::to_string(line.rSample) + "," +
           std::to_string(line.jSample) + "," + millivoltText(line.isoelectricMv) + "," +
           millivoltText(line.st60Mv) + "," + millivoltText(line.st80Mv) + "," +
           eventWord(line.event) + "," + millivoltText(line.stChangeMv) + "\n";
}

record::RecordHeader headerFields(const SynthOptions& options) {
    // The namespace is spelled out because the plain name would find this function and hide the
    // shared one.
    return ecgsynth::headerFields(options.recordName,
                                  {samplesPerSecond, adcGainPerMv, adcZero, adcResolutionBits},
                                  {std::begin(signalDescriptions), std::end(signalDescriptions)},
                                  commandComment(options));
}

// Streams the signal and truth files first, then writes annotations and header from the finished
// plan. The first failure ends it, and written is filled only after all files have been written.
common::Result<std::vector<std::string>> writeIntoScratch(const fs::path& scratch,
                                                          const SynthOptions& options,
                                                          std::int64_t blockSamples,
                                                          const Parts& parts, Written& written) {
    record::RecordHeader header = headerFields(options);
    // A reference into header, so header has to live as long as the name is used.
    const std::string& name = header.recordName;
    auto signals =
        record::SignalFileWriter::create((scratch / fs::u8path(name + ".dat")).u8string(),
                                         signalFileFormat, signalCount);
    if (!signals) {
        return common::failure(signals.error);
    }
    auto truth = OutputFile::create((scratch / fs::u8path(name + ".truth.csv")).u8string());
    if (!truth) {
        return common::failure(truth.error);
    }
    truth->write(truthHeaderLine);
    AmbulatoryStream stream = startStream(options, parts);
    // The plan is complete before the first block, so this list covers the whole record from the
    // start; the reference relies on stream staying in place.
    const std::vector<AmbulatoryBeat>& beats = stream.plan.beats;
    const auto lastTruthSample = [](const AmbulatoryBeat& beat) {
        // 0.080 s is 20 samples. The rounding must agree with the offset in truthLine, which reads
        // this very sample.
        return beat.jSample + static_cast<std::int64_t>(st80Seconds * samplesPerSecond + 0.5);
    };
    CleanHistory history;
    std::size_t nextBeat = 0;
    std::string lines;
    while (stream.nextSample < options.lengthSamples) {
        const AmbulatoryBlock block = nextBlock(stream, blockSamples);
        if (auto appended = signals->append(block.adc); !appended) {
            return common::failure(appended.error);
        }
        // Comes before the truth lines, which may need samples of both the new block and the kept
        // stretch.
        history.add(block);
        lines.clear();
        // A beat waits until its J+80 ms sample is in the history; nextBeat carries it to the next
        // block. The widest beat has J 40 samples after its onset, so a waiting beat reaches back
        // at most 61 samples from the end, well within the 512 kept.
        for (; nextBeat < beats.size() && lastTruthSample(beats[nextBeat]) < history.end();
             ++nextBeat) {
            for (std::size_t signal = 0; signal < signalCount; ++signal) {
                const auto clean = [&](std::int64_t sample) {
                    // The index is not checked: it holds because the loop's condition bounds the
                    // sample above and the kept history bounds it below.
                    return history.mv[signal][static_cast<std::size_t>(sample - history.first)];
                };
                const auto waves = [&](std::int64_t sample) {
                    return history
                        .wavesMv[signal][static_cast<std::size_t>(sample - history.first)];
                };
                lines += formatTruthLine(
                    truthLine(beats[nextBeat], static_cast<int>(signal), clean, waves));
            }
        }
        truth->write(lines);
    }
    if (auto finished = signals->finish(); !finished) {
        return common::failure(finished.error);
    }
    if (auto finished = truth->finish(); !finished) {
        return common::failure(finished.error);
    }
    // Works on the header after the signal file is finished, and must come before formatHeader
    // below.
    signals->summarize(header);

    auto annotationBytes = record::encodeAnnotations(beatAnnotations(beats), name + ".atr");
    if (!annotationBytes) {
        return common::failure(annotationBytes.error);
    }
    std::vector<record::StEpisode> marks;
    // With episodes switched off no marks are collected, yet the .ste file is still in the list to
    // be written.
    for (const PlantedEpisode& episode : stream.plan.episodes) {
        marks.push_back(episodeMarks(episode, samplesPerSecond));
    }
    auto episodeBytes =
        record::encodeAnnotations(record::stEpisodeAnnotations(marks), name + ".ste");
    if (!episodeBytes) {
        return common::failure(episodeBytes.error);
    }
    const std::vector<record::StEpisode> otherMarks = otherEpisodeMarks(stream.plan.otherEvents);
    auto otherBytes =
        record::encodeAnnotations(record::stEpisodeAnnotations(otherMarks), name + ".stn");
    if (!otherBytes) {
        return common::failure(otherBytes.error);
    }
    const std::vector<NamedFile> files = {{name + ".atr", std::move(*annotationBytes)},
                                          {name + ".ste", std::move(*episodeBytes)},
                                          {name + ".stn", std::move(*otherBytes)},
                                          {name + ".hea", record::formatHeader(header)}};
    if (auto filesWritten = writeNamedFiles(scratch, files); !filesWritten) {
        return common::failure(filesWritten.error);
    }
    // Set at the end, so an earlier failure leaves the caller's counts as they were.
    written.beats = beats.size();
    written.ectopicBeats = static_cast<std::size_t>(
        std::count_if(beats.begin(), beats.end(),
                      [](const AmbulatoryBeat& beat) { return beat.ectopic; }));
    written.episodes = stream.plan.episodes.size();
    for (const OtherEvent& event : stream.plan.otherEvents) {
        // The kind's distance from rateRelated is the index into three counters. This needs the
        // event kinds to follow each other in the order rate-related, axis shift, T-wave change; a
        // new kind needs a larger array and a new entry in summaryText.
        ++written
              .otherEvents[static_cast<int>(event.kind) - static_cast<int>(EventKind::rateRelated)];
    }
    written.otherEpisodes = otherMarks.size();
    // The order counts, as the names are given in the order of placement: the header stands last,
    // after the files that belong to it.
    return common::success(std::vector<std::string>{name + ".dat", name + ".atr",
                                                    name + ".truth.csv", name + ".ste",
                                                    name + ".stn", name + ".hea"});
}

// The counts leave the callback through the captured written, and are returned only if writing and
// placement both succeed.
common::Result<Written> writeRecord(const std::string& folder, const SynthOptions& options,
                                    std::int64_t blockSamples, const Parts& parts,
                                    const RenameStep& rename) {
    Written written;
    const auto placed = writeStreamedRecord(
        folder, options.recordName,
        [&](const fs::path& scratch) {
            return writeIntoScratch(scratch, options, blockSamples, parts, written);
        },
        rename, replacingOf(options));
    if (!placed) {
        return common::failure(placed.error);
    }
    return common::success(written);
}

std::string summaryText(const std::string& folder, const SynthOptions& options,
                        const Written& written) {
    // 450000 samples at 250 per second give 450000 / 15000 = 30 minutes.
    const double minutes = static_cast<double>(options.lengthSamples) / (60.0 * samplesPerSecond);
    // Reads the three event counters by position, in the order in which writeIntoScratch fills
    // them.
    return "record " + options.recordName + " written to " + folder + ": " +
           std::to_string(options.lengthSamples) + " samples (" + numbers::formatShortest(minutes) +
           " min), " + std::to_string(written.beats) + " beats (" +
           std::to_string(written.ectopicBeats) + " ectopic)\n" +
           "planted ST episodes: " + std::to_string(written.episodes) + ", marked in " +
           options.recordName + ".ste\n" +
           "other ST and T changes: " + std::to_string(written.otherEvents[0]) + " rate-related, " +
           std::to_string(written.otherEvents[1]) + " axis shifts, " +
           std::to_string(written.otherEvents[2]) + " T-wave changes; " +
           std::to_string(written.otherEpisodes) + " ST episodes among them, marked in " +
           options.recordName + ".stn\n";
}

}  // namespace ecgsynth::ambulatory
