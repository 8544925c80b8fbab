// The demo record's files, and their all-or-nothing placement.
#include "ecgsynth/demoFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "beatfile/beatRecords.h"
#include "record/annotation.h"
#include "record/byteFile.h"
#include "record/numberText.h"
#include "record/recordWriter.h"
#include "record/signalReader.h"

namespace ecgsynth {
namespace {

namespace fs = std::filesystem;

// Turns a finished SynthRecord into a set of files in a folder. demoHeader describes the samples,
// and companionFiles uses that header to build the annotation, beat and truth files in memory.
// writeDemoRecord then has everything written into a scratch folder and renames the files into
// place one by one. The header passed along must belong to the same samples, because the beat
// file's millivolts are worked out with its signal fields and sampling frequency. Failures are
// handed back as results after the scratch folder has been cleared.
constexpr int signalFileFormat = 212;
// Must match the name that record::writeRecord gives the header file, because writeDemoRecord
// looks for recordName plus this suffix in the scratch folder.
constexpr const char* headerSuffix = ".hea";
constexpr const char* scratchSuffix = ".partial";

// The episodes are written by formatEpisodes, in the form that parseEpisodes reads back, with
// "none" for an empty list.
std::string commandComment(const SynthOptions& options) {
    return " made by: ecgsynth --record " + options.recordName + " --samples " + std::to_string(options.lengthSamples) + " --hr " +
           record::formatShortest(options.heartRateBpm) + " --seed " + std::to_string(options.seed) +
           " --noise " + record::formatShortest(options.noiseMv) + " --wander " +
           record::formatShortest(options.wanderMv) + " --episodes " + formatEpisodes(options.episodes);
}

// Signal 0 in mV as the header describes it, from the start of the beat's
// isoline window to its R peak: the beat file's numbers come from the samples
// as written rather than from the model.
beatfile::SignalExcerpt writtenSignal0(const record::RecordHeader& header, const std::vector<int>& samples,
                                       std::int64_t beatSample) {
    beatfile::SignalExcerpt excerpt;
    // The window of a beat close to the start of the record may begin before sample 0, so it is
    // cut there. Entry i of millivolts is then sample firstSample + i.
    excerpt.firstSample = std::max<std::int64_t>(0, beatfile::isolineWindow(beatSample, header.samplingFrequency).first);
    // Runs up to and including the R peak, whose amplitude is read from this excerpt. beatSample
    // must lie inside samples, as the index is not checked.
    for (std::int64_t sample = excerpt.firstSample; sample <= beatSample; ++sample) {
        excerpt.millivolts.emplace_back(
            record::toPhysical(header.signals.front(), samples[static_cast<std::size_t>(sample)]));
    }
    return excerpt;
}

std::string beatFileText(const record::RecordHeader& header, const SynthRecord& record) {
    std::vector<beatfile::BeatRecord> lines;
    lines.reserve(record.beats.size());
    for (const Beat& beat : record.beats) {
        const beatfile::SignalExcerpt signal = writtenSignal0(header, record.adcSamples.front(), beat.rSample);
        beatfile::BeatRecord line;
        line.beatNumber = beat.number;
        // Comes before the R amplitude, which is measured against this isoline. When no isoline
        // can be measured, 0.0 is used for both numbers.
        line.isolineMillivolts =
            beatfile::measureIsoline(signal, beat.rSample, header.samplingFrequency).value_or(0.0);
        line.sample = beat.rSample;
        line.rrSamples = beat.rrSamples;
        line.code = record::annotationCode::normal;
        line.rAmplitudeMillivolts = beatfile::rAmplitudeMillivolts(signal, beat.rSample, line.isolineMillivolts);
        lines.push_back(line);
    }
    return beatfile::formatBeatRecords(lines);
}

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

// The names of the record's files in the order they are moved into place:
// signal files, companions, and the header, which makes the record visible.
std::vector<std::string> placementOrder(const record::RecordHeader& header, const std::vector<NamedFile>& companions) {
    std::vector<std::string> names;
    for (const record::SignalSpec& signal : header.signals) {
        // Signals may share a file, as those of demoHeader do, and it must be listed once: a
        // second rename would no longer find it in the scratch folder. Record "100" gives 100.dat,
        // 100.atr, 100.qrs, 100.truth.csv and 100.hea.
        if (std::find(names.begin(), names.end(), signal.fileName) == names.end()) {
            names.push_back(signal.fileName);
        }
    }
    for (const NamedFile& file : companions) {
        names.push_back(file.name);
    }
    names.push_back(header.recordName + headerSuffix);
    return names;
}

// Errors are dropped because the callers already have their outcome to report, and a path that
// does not exist is no error to remove_all.
void removeQuietly(const std::vector<fs::path>& paths) {
    for (const fs::path& path : paths) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
}

// Stops at the first failure and leaves what it has written so far; the caller removes the scratch
// folder.
record::Result<bool> writeIntoScratch(const fs::path& scratch, const record::RecordHeader& header,
                                      const SynthRecord& record, const std::vector<NamedFile>& companions) {
    std::error_code error;
    fs::remove_all(scratch, error);  // left over from a run that was cut short
    // Gives false for a folder that already exists too, so leftovers that could not be removed end
    // the run here instead of mixing with the new files.
    if (!fs::create_directory(scratch, error)) {
        return record::failure("cannot make folder " + scratch.u8string() + ": " + error.message());
    }
    auto written = record::writeRecord(scratch.u8string(), header, record.adcSamples);
    if (!written) {
        return written;
    }
    for (const NamedFile& file : companions) {
        written = record::writeWholeFile((scratch / fs::u8path(file.name)).u8string(), file.bytes);
        if (!written) {
            return written;
        }
    }
    return record::success(true);
}

}  // namespace

record::RecordHeader demoHeader(const SynthOptions& options, const SynthRecord& record) {
    record::RecordHeader header;
    header.recordName = options.recordName;
    header.samplingFrequency = samplesPerSecond;
    // The index also picks the description from demoSignals, so the record must not hold more
    // signals than that table.
    for (std::size_t signal = 0; signal < record.adcSamples.size(); ++signal) {
        record::SignalSpec signalSpec;
        signalSpec.fileName = options.recordName + ".dat";
        signalSpec.format = signalFileFormat;
        signalSpec.adcGain = adcGainPerMv;
        // Together with the gain this undoes toAdc: sample 1264 reads as (1264 - 1024) / 200 = 1.2
        // mV.
        signalSpec.baseline = adcZero;
        signalSpec.adcResolution = adcResolutionBits;
        signalSpec.adcZero = adcZero;
        signalSpec.description = demoSignals[signal].description;
        header.signals.push_back(signalSpec);
    }
    // Has to follow the loop, since it fills in the signal entries that were added there.
    record::setSampleSummaries(header, record.adcSamples);
    header.comments.push_back(commandComment(options));
    return header;
}

// Lists the deviation that was planted in each beat, not one measured from the samples as the beat
// file's numbers are.
std::string truthText(const std::vector<Beat>& beats) {
    std::string text = "sample,st_mv\n";
    for (const Beat& beat : beats) {
        text += std::to_string(beat.rSample) + "," + record::formatShortest(beat.stMv) + "\n";
    }
    return text;
}

record::Result<std::vector<NamedFile>> companionFiles(const record::RecordHeader& header, const SynthRecord& record) {
    const std::string& name = header.recordName;
    auto annotationBytes = record::encodeAnnotations(beatAnnotations(record.beats), name + ".atr");
    if (!annotationBytes) {
        return record::failure(annotationBytes.error);
    }
    std::vector<NamedFile> files;
    files.push_back({name + ".atr", std::move(*annotationBytes)});
    files.push_back({name + ".qrs", beatFileText(header, record)});
    files.push_back({name + ".truth.csv", truthText(record.beats)});
    return record::success(std::move(files));
}

record::Result<bool> writeDemoRecord(const std::string& folder, const record::RecordHeader& header,
                                     const SynthRecord& record) {
    // Built before the disk is touched, so a failure to encode the annotations does not even
    // create the folder.
    const auto companions = companionFiles(header, record);
    if (!companions) {
        return record::failure(companions.error);
    }
    const fs::path folderPath = fs::u8path(folder);
    std::error_code error;
    fs::create_directories(folderPath, error);
    // The return value of create_directories is no guide, being false when the folder was already
    // there; the error code and the check for a directory decide instead.
    if (error || !fs::is_directory(folderPath, error)) {
        return record::failure("cannot make folder " + folder + (error ? ": " + error.message() : ""));
    }
    // Lies inside the target folder so that the renames stay within one file system, where they
    // need no copying. Record "100" gets ".100.partial".
    const fs::path scratch = folderPath / fs::u8path("." + header.recordName + scratchSuffix);
    if (auto written = writeIntoScratch(scratch, header, record, *companions); !written) {
        removeQuietly({scratch});
        return written;
    }
    // Remembers what has been moved so far, so that a rename that fails halfway can take those
    // files away again.
    std::vector<fs::path> placed;
    for (const std::string& name : placementOrder(header, *companions)) {
        const fs::path target = folderPath / fs::u8path(name);
        fs::rename(scratch / fs::u8path(name), target, error);
        if (error) {
            const std::string message = "cannot put " + target.u8string() + " in place: " + error.message();
            removeQuietly(placed);
            removeQuietly({scratch});
            return record::failure(message);
        }
        placed.push_back(target);
    }
    // The files have been moved out, so this clears the folder itself. The record is in place by
    // now, and a failure here does not change the result.
    removeQuietly({scratch});
    return record::success(true);
}

}  // namespace ecgsynth
