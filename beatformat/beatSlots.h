// The beat file ("100.qrs"): white-space separated numbers, six a beat. A
// number's position in the file, counted from 0 and taken modulo 6, is its
// slot; beatfile writes one beat a line, but only the position counts. The
// table of the slots for users: docs/beat-file.md.
#pragma once

namespace beatformat {

// The name stana reads the beat file under, in the current folder.
inline constexpr const char* stanaBeatFileName = "100.qrs";

inline constexpr int slotsPerBeat = 6;

inline constexpr int beatNumberSlot = 0;  // counted from 1; no reader takes it
inline constexpr int isolineSlot = 1;     // the beat's isoline (baseline) amplitude, mV
inline constexpr int beatSampleSlot = 2;  // the beat's place on the beat clock; read here
inline constexpr int rrSlot = 3;    // beat-clock ticks since the previous beat, 0 for the first
inline constexpr int codeSlot = 4;  // the beat's annotation code
inline constexpr int rAmplitudeSlot = 5;  // the signal at the beat above the isoline, mV

// The clock of the beat's place: stana reads it as a sample number of record
// 100, at 360 samples per second, whatever the record it probes. A record at
// another rate has its beats' samples written on this clock.
inline constexpr double beatClockPerSecond = 360;

// The largest annotation code: a code slot holding more (or less than 0) holds no code.
inline constexpr float largestCode = 1023;

}  // namespace beatformat
