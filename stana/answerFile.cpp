// Reading back the one sample value a probe asked for.
#include "stana/answerFile.h"

#include <limits>

namespace stana {

namespace {

constexpr int sampleValueIndex = 1;  // counted from 0: the time comes first

}  // namespace

double answerSampleValue(std::istream& answer) {
    for (int index = 0; !answer.eof(); ++index) {
        float number = 0;
        if (!(answer >> number)) break;
        if (index == sampleValueIndex) return static_cast<double>(number);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace stana
