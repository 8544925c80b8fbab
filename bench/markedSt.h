// The ST deviation at the cardiologist's points, read on the raw signal of a
// lead: what our deviation, read on an average beat at our own points, is
// compared with.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

// The isoelectric level is the mean of the samples in the 10 ms before the
// marked QRS onset (at 250 Hz the two samples before it). The ST point is the
// marked end + 80 ms, or + 60 ms at a heart rate of 120 a minute and more (as
// ours: at such rates 80 ms reaches into the T wave; a beat without a rate
// takes 80), and the ST level the mean of the samples within 4 ms of it, as
// ours is. lead holds the lead's samples in mV from sample 0 on. None when a
// window leaves the lead or holds an invalid (NaN) sample.
std::optional<double> markedDeviation(const std::vector<double>& lead, double frequency,
                                      std::int64_t onset, std::int64_t end,
                                      std::optional<double> heartRateBpm);

}  // namespace bench
