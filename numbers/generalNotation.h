// How numbers become text: the report's stream notation, the command line's
// "%.7g", and the exact form used in messages. None depends on the locale.
#pragma once

#include <string>

namespace numbers {

// The output stream's default notation: general, six significant digits,
// trailing zeros dropped ("1.04758", "1805.6", "0.0001", "1e-05").
std::string reportNumber(double value);

// "%.7g" of the value widened to double, as the sampler command line writes
// window ends ("1.046584", "1805.603").
std::string commandLineNumber(float value);

// The fewest decimals in fixed notation that read back as the same double
// ("10000.044", "36000.0475"): a window end past the reach of "%.7g".
std::string exactCommandLineNumber(double value);

// Enough digits to give back a single-precision value exactly ("650000",
// "1234567"), for naming a beat's sample number in a message.
std::string messageNumber(double value);

}  // namespace numbers
