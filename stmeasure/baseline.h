// The baseline under a beat: the curve through the isoelectric levels (knots)
// of the beats around it. Through three knots (the previous beat's, its own
// and the next one's) it is the parabola, which follows the curve of
// breathing between beats; through two the straight line; through one a
// level.
#pragma once

#include <array>
#include <cstddef>

namespace stmeasure {

struct Knot {
    double sample = 0;  // the record's sample number of its centre
    double millivolts = 0;
};

// Up to three knots, held in place: a beat's baseline is made on the thread
// that measures it and often let go on another, which a list on the heap
// would make the memory allocator's work.
class Knots {
public:
    static constexpr std::size_t capacity = 3;
    // Beyond capacity a knot is not kept.
    void push_back(const Knot& knot) {
        if (count_ < capacity) knots_[count_++] = knot;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Knot& operator[](std::size_t i) const { return knots_[i]; }
    Knot* begin() { return knots_.data(); }
    Knot* end() { return knots_.data() + count_; }
    const Knot* begin() const { return knots_.data(); }
    const Knot* end() const { return knots_.data() + count_; }

private:
    std::array<Knot, capacity> knots_{};
    std::size_t count_ = 0;
};

struct Baseline {
    Knots knots;  // 1 to 3, at distinct samples

    // The baseline at a sample of the record; 0 without knots.
    double at(double sample) const;
};

// The same curve as a polynomial about the first knot, for evaluation at
// every sample of a beat: c0 + c1 x + c2 x^2, x = sample - origin.
struct BaselineCurve {
    double origin = 0;
    double c0 = 0, c1 = 0, c2 = 0;

    double at(double sample) const {
        const double x = sample - origin;
        return c0 + x * (c1 + x * c2);
    }
};
BaselineCurve curveOf(const Baseline& baseline);

}  // namespace stmeasure
