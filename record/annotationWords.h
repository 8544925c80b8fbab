// The word layout of MIT-format annotation files, shared by the reader and the
// writer (see annotation.h).
#pragma once

#include "record/annotation.h"

#include <cstddef>

namespace record::annotationWords {

inline constexpr int codeShift = 10;
inline constexpr unsigned stepMask = 0x3ff;      // low 10 bits of a word
inline constexpr unsigned auxLengthMask = 0xff;  // an AUX step's low 8 bits: the text's length
inline constexpr std::size_t wordBytes = 2;
inline constexpr std::size_t skipBytes = 2 * wordBytes;  // the signed 32-bit step after a SKIP word
inline constexpr int firstReservedCode = annotationCode::maxType + 1;

}  // namespace record::annotationWords
