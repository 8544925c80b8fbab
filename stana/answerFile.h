// The sampler's answer file: for each sample of the window its time and the
// value of signal 0 in millivolts, white-space separated. The sample value
// wanted is the second number of the file, that of the window's first sample.
#pragma once

#include <istream>

namespace stana {

// Reads numbers one at a time as single precision, the way an input stream
// reads a floating value, and gives the second one widened to double. Gives
// not-a-number when the text yields no sample value: fewer than two numbers,
// or an entry before the second number's end that is not a number (such as the
// sampler's "-" for an invalid sample). Expects a stream in the classic locale.
double answerSampleValue(std::istream& answer);

}  // namespace stana
