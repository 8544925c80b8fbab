// What the picture of a record is drawn from and how, and where its text
// goes. The panels (svgParts.h) take these as the picture does; kept apart
// from the picture, which draws the panels, so that they need not include it.
#pragma once

#include "common/result.h"
#include "stlog/beatLogRow.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stlog {

struct PictureSettings {
    std::string recordName;
    int signalNumber = 0;                    // the signal measured and drawn
    std::string signalDescription;           // of that signal, e.g. "MLII"; may be empty
    std::string trendName = "ST deviation";  // what the trend shows
    double samplesPerSecond = 360;           // of the record, to place the strips' samples in time
    double elevationThresholdMillivolts = 0;
    double depressionThresholdMillivolts = 0;
    double boundMillimetres = 4;  // stana leaves out elevations from here on
    // The time axis; an empty range (end not after start) fits the beats.
    double startSeconds = 0;
    double endSeconds = 0;
    // Most strips drawn; the rows carry strips for at most this many beats.
    std::size_t maxStrips = 0;
    // The method finds ST episodes: the trend shades them, counts them, and
    // numbers, lanes and lists them (and the reference's, when given).
    bool showsEpisodes = false;
};

// The trend of every beat: the few numbers of a beat that the trend panel draws.
struct TrendPoint {
    double seconds = 0;
    double deviationMillimetres = 0;
    Verdict verdict = Verdict::unmeasured;
};

// An ST episode as the trend shades it, in seconds from the record's start.
struct EpisodeSpan {
    double fromSeconds = 0;
    double toSeconds = 0;
    bool elevation = false;  // else a depression
    // Where the episode is most extreme, and its deviation there (signed);
    // none when the annotator marked no extreme.
    std::optional<double> extremeSeconds;
    double extremeMillimetres = 0;
};

// Another annotator's episodes of the signal, drawn in a lane beneath the
// method's own so that agreement shows at a glance.
struct ReferenceEpisodes {
    std::string source;  // the annotation file, as the picture names it
    std::vector<EpisodeSpan> episodes;
    bool anyMarks = false;  // whether the file marks an ST episode on any signal
};

// What the adaptive method adds to the row of a beat whose strip is drawn.
// The strip shows the beat as recorded, while the row's deviation and verdict
// go by the deviation relative to the signal's reference level: the strip
// draws that level too, and its caption gives both deviations.
struct RelativeStrip {
    std::string beatType;             // the annotation's mnemonic, e.g. "N"
    double deviationMillimetres = 0;  // as measured, the reference level not taken off
    double referenceMillimetres = 0;  // the signal's reference level
};

// What a picture is drawn from, kept while a record is logged: a point a
// beat, the ST episodes, and the rows of the beats whose strips are drawn.
struct PictureData {
    std::vector<TrendPoint> trend;
    std::vector<EpisodeSpan> episodes;  // the signal's, in onset order: episode n at n - 1
    std::optional<ReferenceEpisodes> reference;
    std::vector<BeatLogRow> strips;  // rows with a strip
    // The adaptive method's: one a row of strips, in their order. Empty for
    // stana's method, whose deviation is the beat's own.
    std::vector<RelativeStrip> relativeStrips;
    // Beats that stand out: elevations and depressions beyond the thresholds,
    // elevations above the bound.
    std::size_t standingOutBeats = 0;
};

// Where a picture's text goes, piece after piece: fails when the piece could
// not be written.
using PictureSink = std::function<common::Status(std::string_view)>;

}  // namespace stlog
