// Fills the table through toPhysical itself, so that a value looked up is
// the value computed.
#include "record/physicalTable.h"

#include "record/signalFormat.h"
#include "record/signalReader.h"

namespace record {
namespace {

constexpr int widestTabledBits = 16;

}  // namespace

PhysicalTable::PhysicalTable(const SignalSpec& signal) : signal_(signal) {
    const SignalFormat* format = findSignalFormat(signal.format);
    if (!format || format->bitsPerSample > widestTabledBits) return;
    lowest_ = minSample(*format);
    const int highest = maxSample(*format);
    table_.reserve(static_cast<std::size_t>(highest - lowest_ + 1));
    for (int sample = lowest_; sample <= highest; ++sample)
        table_.push_back(toPhysical(signal_, sample));
}

double PhysicalTable::convert(int sample) const { return toPhysical(signal_, sample); }

void PhysicalTable::convert(const int* samples, std::size_t count, double* out) const {
    // The table's place and size in locals: the stores to out cannot move them.
    const double* table = table_.data();
    const std::size_t size = table_.size();
    const auto lowest = static_cast<std::uint32_t>(lowest_);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = static_cast<std::uint32_t>(samples[i]) - lowest;
        out[i] = index < size ? table[index] : convert(samples[i]);
    }
}

}  // namespace record
