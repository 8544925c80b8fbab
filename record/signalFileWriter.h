// A signal file written frame by frame, for records too long to hold in
// memory: each piece is encoded as it comes, and each signal's initial value
// and checksum are summed on the way for the header.
#pragma once

#include "common/result.h"
#include "record/header.h"
#include "record/signalFormat.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace record {

class SignalFileWriter {
public:
    // Creates (or replaces) the file at path for signalCount signals, all in
    // the format with this code.
    static common::Result<SignalFileWriter> create(const std::string& path, int formatCode,
                                                   std::size_t signalCount);

    // Appends frames: bySignal[k][i] is sample i of signal k, all of one
    // length. Fails on a sample the format cannot hold or a failed write.
    common::Status append(const std::vector<std::vector<int>>& bySignal);

    // Writes what is left of a group and closes the file.
    common::Status finish();

    // Copies the initial values, checksums and sample count of what was
    // appended into the header's signals (in the order given to create).
    void summarize(RecordHeader& header) const;

private:
    SignalFileWriter(std::string path, const SignalFormat& format, std::size_t signalCount,
                     std::ofstream out);
    common::Status writeEncoded(const std::vector<int>& samples);

    std::string path_;
    const SignalFormat* format_;
    std::ofstream out_;
    std::vector<int> initialValues_;
    std::vector<unsigned> sums_;  // modulo 2^16, as the checksum field is
    std::int64_t frames_ = 0;
    std::vector<int> pending_;  // interleaved samples short of a whole group
};

}  // namespace record
