// Measures a beat exactly as stana does, without a shell, a sampler process or
// a scratch file: the same probe windows and their text, resolved to samples
// as rdsamp resolves them, the amplitude that rdsamp's physical output gives
// read back as stana reads it, and the screener's decision.
#pragma once

#include "stana/stAnaConfig.h"
#include "stana/stPoints.h"
#include "record/signalReader.h"
#include "stlog/beatInput.h"
#include "stlog/beatLogRow.h"

namespace stlog {

class BeatMeter {
public:
    // reader: the record, with the signal; stana itself always reads signal 0.
    BeatMeter(record::SignalReader& reader, const stana::STAnaConfig& settings, int signal = 0);

    // Everything of the row but its strip.
    BeatLogRow measure(const LoggedBeat& beat);

    // The signal from stripBeforeSeconds before the beat to stripAfterSeconds
    // after it, cut to the record.
    SignalStrip strip(const BeatLogRow& row);

private:
    PointReading probe(stana::PointKind kind, double beatSample);

    record::SignalReader& reader_;
    stana::STAnaConfig settings_;
    int signal_ = 0;
};

}  // namespace stlog
