#include "bench/qrsMarks.h"

namespace bench {

namespace {

constexpr int qrsWave = 1;  // num of a QRS's brackets; 0 P, 2 T, 3 U

}  // namespace

std::vector<QrsMark> qrsMarks(const std::vector<record::Annotation>& annotations, int chan) {
    std::vector<QrsMark> marks;
    std::optional<std::int64_t> onset;  // a QRS onset that waits for its peak
    bool open = false;                  // the last mark still waits for its end
    for (const record::Annotation& a : annotations) {
        if (a.chan != chan) continue;
        if (record::isBeat(a.code)) {
            marks.push_back(QrsMark{onset, a.sample, std::nullopt});
            onset.reset();
            open = true;
        } else if (a.code == record::annotationCode::waveformOnset) {
            // Any onset ends the QRS before it: its end, if it had one, came first.
            open = false;
            onset = a.num == qrsWave ? std::optional<std::int64_t>(a.sample) : std::nullopt;
        } else if (a.code == record::annotationCode::waveformEnd) {
            if (open && a.num == qrsWave) marks.back().end = a.sample;
            open = false;
            onset.reset();
        } else if (a.code == record::annotationCode::pWavePeak ||
                   a.code == record::annotationCode::tWavePeak ||
                   a.code == record::annotationCode::uWavePeak) {
            // Another wave's peak: a QRS without its end, or an onset that was no QRS's.
            open = false;
            onset.reset();
        }
    }
    return marks;
}

}  // namespace bench
