// Writes the same samples twice, as record r16 (format 16, through the record
// library's writer) and as record rflac (format 516, through libFLAC's
// encoder): three signals at 250 Hz, an ECG-like wave, a slow sine and noise.
//   makeFlacBenchRecord FOLDER FRAMES
#include "record/recordWriter.h"

#include <FLAC/stream_encoder.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: makeFlacBenchRecord FOLDER FRAMES\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    const auto frames = static_cast<std::size_t>(std::atoll(argv[2]));
    std::vector<std::vector<int>> samples(3, std::vector<int>(frames));
    unsigned noise = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        const int inBeat = static_cast<int>(i % 200);
        samples[0][i] =
            (inBeat < 10 ? 60 * inBeat : 0) + static_cast<int>(20 * std::sin(i / 300.0));
        samples[1][i] = static_cast<int>(800 * std::sin(i / 40.0));
        noise = noise * 1103515245u + 12345u;
        samples[2][i] = static_cast<int>((noise >> 16) % 200) - 100;
    }
    record::RecordHeader header;
    header.recordName = "r16";
    header.samplingFrequency = 250.0;
    for (const char* description : {"ECG", "sine", "noise"}) {
        record::SignalSpec signal;
        signal.fileName = "r16.dat";
        signal.format = 16;
        signal.description = description;
        header.signals.push_back(signal);
    }
    record::setSampleSummaries(header, samples);
    if (const auto written = record::writeRecord(folder, header, samples); !written) {
        std::fprintf(stderr, "makeFlacBenchRecord: %s\n", written.error.c_str());
        return 1;
    }

    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 3);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, 250);
    FLAC__stream_encoder_set_total_samples_estimate(encoder, frames);
    const std::string flacPath = folder + "/rflac.dat";
    if (FLAC__stream_encoder_init_file(encoder, flacPath.c_str(), nullptr, nullptr) !=
        FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        std::fputs("makeFlacBenchRecord: cannot write rflac.dat\n", stderr);
        return 1;
    }
    std::vector<FLAC__int32> interleaved;
    for (std::size_t i = 0; i < frames; ++i)
        for (const auto& signal : samples) interleaved.push_back(signal[i]);
    FLAC__stream_encoder_process_interleaved(encoder, interleaved.data(),
                                             static_cast<unsigned>(frames));
    FLAC__stream_encoder_finish(encoder);
    FLAC__stream_encoder_delete(encoder);

    std::ofstream flacHeader(folder + "/rflac.hea");
    flacHeader << "rflac 3 250 " << frames << "\n";
    for (const char* description : {"ECG", "sine", "noise"})
        flacHeader << "rflac.dat 516 200 16 0 0 0 0 " << description << "\n";
    return flacHeader ? 0 : 1;
}
