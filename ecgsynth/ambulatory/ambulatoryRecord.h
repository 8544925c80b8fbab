// The ambulatory profile's files: NAME.hea and NAME.dat (250 Hz, two signals,
// format 212, gain 200), NAME.atr (N and V near each QRS onset),
// NAME.truth.csv (per beat and signal: R and J samples, the isoelectric level,
// the ST deviation at J+60 and J+80 ms, the event under way and the planted
// change of the ST level), NAME.ste (the planted ischaemic ST episodes as the
// European ST-T Database marks them) and NAME.stn (the ST episodes that are
// not ischaemia, rate-related changes and axis shifts, marked the same way).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "ecgsynth/ambulatory/ambulatoryStream.h"
#include "ecgsynth/recordPlacement.h"
#include "ecgsynth/synthOptions.h"
#include "record/header.h"

namespace ecgsynth::ambulatory {

inline constexpr const char* truthHeaderLine =
    "annotation_sample,type,signal,r_sample,j_sample,isoelectric_mv,st60_mv,st80_mv,event,"
    "st_change_mv\n";

// One line of the truth file, from the clean signal (without noise).
struct TruthLine {
    std::int64_t annotationSample = 0;
    bool ectopic = false;
    int signal = 0;
    std::int64_t rSample = 0;
    std::int64_t jSample = 0;
    double isoelectricMv = 0.0;
    double st60Mv = 0.0;
    double st80Mv = 0.0;
    EventKind event = EventKind::none;
    double stChangeMv = 0.0;
};
std::string formatTruthLine(const TruthLine& line);

// clean(sample) gives the clean signal in mV at a sample of the beat,
// waves(sample) the beats' waves alone (the clean signal without its
// wander, drift and motion steps). The deviations come from the waves, so
// that the baseline's movement within the beat is no part of them.
template <typename Clean, typename Waves>
TruthLine truthLine(const AmbulatoryBeat& beat, int signal, const Clean& clean, const Waves& waves);

struct Written {
    std::size_t beats = 0;
    std::size_t ectopicBeats = 0;
    std::size_t episodes = 0;
    std::size_t otherEvents[3] = {0, 0, 0};  // rate-related, axis shifts, T-wave changes
    std::size_t otherEpisodes = 0;           // the ST episodes among them, per lead
};

record::RecordHeader headerFields(const SynthOptions& options);

// Writes the files into scratch, the samples a block of blockSamples at a
// time; gives their names in the order of placement.
common::Result<std::vector<std::string>> writeIntoScratch(const std::filesystem::path& scratch,
                                                          const SynthOptions& options,
                                                          std::int64_t blockSamples,
                                                          const Parts& parts, Written& written);

inline constexpr std::int64_t defaultBlockSamples = 1 << 16;
common::Result<Written> writeRecord(const std::string& folder, const SynthOptions& options,
                                    std::int64_t blockSamples = defaultBlockSamples,
                                    const Parts& parts = Parts{},
                                    const RenameStep& rename = renameFile);

std::string summaryText(const std::string& folder, const SynthOptions& options,
                        const Written& written);

// --- template definition

template <typename Clean, typename Waves>
TruthLine truthLine(const AmbulatoryBeat& beat, int signal, const Clean& clean,
                    const Waves& waves) {
    const auto offset = [](double seconds) {
        return static_cast<std::int64_t>(seconds * samplesPerSecond + 0.5);
    };
    TruthLine line;
    line.annotationSample = beat.annotationSample;
    line.ectopic = beat.ectopic;
    line.signal = signal;
    line.jSample = beat.jSample;
    line.event = beat.event[signal];
    line.stChangeMv = beat.stChangeMv[signal];
    const std::int64_t prEnd = beat.onsetSample - 1;
    line.isoelectricMv = clean(prEnd);
    line.st60Mv = waves(beat.jSample + offset(st60Seconds)) - waves(prEnd);
    line.st80Mv = waves(beat.jSample + offset(st80Seconds)) - waves(prEnd);
    line.rSample = beat.onsetSample;
    double highest = clean(beat.onsetSample);
    for (std::int64_t sample = beat.onsetSample + 1; sample < beat.jSample; ++sample) {
        if (clean(sample) > highest) {
            highest = clean(sample);
            line.rSample = sample;
        }
    }
    return line;
}

}  // namespace ecgsynth::ambulatory
