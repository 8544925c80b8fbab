// The shared part of both profiles' headers.
#include "ecgsynth/headerFields.h"

#include <utility>

namespace ecgsynth {

// Builds the header from the converter settings alone, giving each description a signal of its own
// that points at the same .dat file.
record::RecordHeader headerFields(const std::string& recordName, const ConverterLayout& converter,
                                  const std::vector<std::string>& descriptions,
                                  std::string comment) {
    record::RecordHeader header;
    header.recordName = recordName;
    header.samplingFrequency = converter.samplesPerSecond;
    for (const std::string& description : descriptions) {
        record::SignalSpec signalSpec;
        signalSpec.fileName = recordName + ".dat";
        signalSpec.format = signalFileFormat;
        signalSpec.adcGain = converter.adcGainPerMv;
        // Baseline and ADC zero take the same value, so a sample equal to adcZero means 0 mV: with
        // a gain of 200 and a zero of 1024, 1224 reads as 1 mV.
        signalSpec.baseline = converter.adcZero;
        signalSpec.adcResolution = converter.adcResolutionBits;
        signalSpec.adcZero = converter.adcZero;
        signalSpec.description = description;
        header.signals.push_back(signalSpec);
    }
    header.comments.push_back(std::move(comment));
    return header;
}

}  // namespace ecgsynth
