// A signal file written in pieces: the same bytes and header summaries as the
// record written whole, for every format and any cut into pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/header.h"
#include "record/recordWriter.h"
#include "record/signalFileWriter.h"
#include "tests/support/files.h"
#include "tests/support/tempDir.h"

namespace record {
namespace {

RecordHeader headerFor(int format, std::size_t signals) {
    RecordHeader header;
    header.recordName = "r";
    for (std::size_t s = 0; s < signals; ++s) {
        SignalSpec signal;
        signal.fileName = "r.dat";
        signal.format = format;
        header.signals.push_back(signal);
    }
    return header;
}

TEST(SignalFileWriter, PiecesGiveTheBytesAndSummariesOfTheWholeRecord) {
    // Values with every sign and near each format's limits; odd lengths leave
    // half a 212 group pending between pieces.
    const std::vector<int> values = {0, 1,   -1, 127, -128, 100, -7,  55,
                                     3, -90, 12, 64,  -3,   99,  126, -2};
    for (const int format : {212, 16, 61, 160, 80}) {
        for (const std::size_t signals : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(signals) +
                         " signals");
            std::vector<std::vector<int>> bySignal(signals);
            for (std::size_t s = 0; s < signals; ++s) {
                for (std::size_t i = 0; i < 13; ++i) {
                    bySignal[s].push_back(values[(i * 5 + s * 3) % values.size()] *
                                          (s + 1 == 2 ? -1 : 1));
                }
            }
            testsupport::TempDir folder;
            RecordHeader whole = headerFor(format, signals);
            setSampleSummaries(whole, bySignal);
            ASSERT_TRUE(writeRecord(folder.path().string(), whole, bySignal));
            const std::string wholeBytes = testsupport::readFile(folder / "r.dat");

            for (const std::vector<std::size_t>& cuts :
                 {std::vector<std::size_t>{13}, {1, 1, 11}, {3, 4, 0, 5, 1}}) {
                auto writer =
                    SignalFileWriter::create((folder / "p.dat").string(), format, signals);
                ASSERT_TRUE(writer) << writer.error;
                std::size_t at = 0;
                for (const std::size_t length : cuts) {
                    std::vector<std::vector<int>> piece(signals);
                    for (std::size_t s = 0; s < signals; ++s) {
                        piece[s].assign(bySignal[s].begin() + static_cast<std::ptrdiff_t>(at),
                                        bySignal[s].begin() +
                                            static_cast<std::ptrdiff_t>(at + length));
                    }
                    ASSERT_TRUE(writer->append(piece));
                    at += length;
                }
                ASSERT_TRUE(writer->finish());
                EXPECT_EQ(testsupport::readFile(folder / "p.dat"), wholeBytes);
                RecordHeader pieces = headerFor(format, signals);
                writer->summarize(pieces);
                EXPECT_EQ(formatHeader(pieces), formatHeader(whole));
            }
        }
    }
}

TEST(SignalFileWriter, RefusesWhatItCannotWrite) {
    testsupport::TempDir folder;
    EXPECT_EQ(SignalFileWriter::create((folder / "a.dat").string(), 999, 1).error,
              "signal format 999 is not supported");
    EXPECT_EQ(SignalFileWriter::create((folder / "a.dat").string(), 311, 1).error,
              "signal format 311 is read only");
    EXPECT_EQ(SignalFileWriter::create((folder / "none" / "a.dat").string(), 212, 1).error,
              "cannot create " + (folder / "none" / "a.dat").string() +
                  ": No such file or directory");
    auto writer = SignalFileWriter::create((folder / "a.dat").string(), 80, 2);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->append({{1, 2}}).error,
              (folder / "a.dat").string() + ": 2 signals, samples for 1");
    EXPECT_EQ(writer->append({{1, 2}, {3}}).error,
              (folder / "a.dat").string() + ": signals of unequal length");
    const auto tooLarge = writer->append({{1}, {300}});
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error,
              (folder / "a.dat").string() + ": sample 1 (300) does not fit signal format 80");
}

}  // namespace
}  // namespace record
