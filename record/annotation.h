// Annotation files in the MIT format: the codes, a reader from bytes in memory
// and a writer back to bytes.
//
// A file is a sequence of 16-bit little-endian words. The high 6 bits of a
// word are its code, the low 10 bits a time step in samples that is added to
// the running time. Codes 1 to 49 are annotation types; codes 59 to 63 only
// move the running time or fill in fields of the annotation before them; code
// 0 with step 0 ends the file, code 0 with another step is an annotation of
// type 0.
#pragma once

#include "common/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace record {

namespace annotationCode {
// Codes of annotation types (mnemonic in the comment), and the five codes
// 59 to 63 that are words of the format rather than annotations of their own.
enum : int {
    notQrs = 0,                     // type 0, not a beat (step 0 ends the file)
    normal = 1,                     // N
    leftBundleBranchBlock = 2,      // L
    rightBundleBranchBlock = 3,     // R
    aberrated = 4,                  // a
    ventricularPremature = 5,       // V
    fusion = 6,                     // F
    nodalPremature = 7,             // J
    atrialPremature = 8,            // A
    supraventricularPremature = 9,  // S
    ventricularEscape = 10,         // E
    nodalEscape = 11,               // j
    paced = 12,                     // /
    unclassifiable = 13,            // Q
    noise = 14,                     // ~
    isolatedQrsArtifact = 16,       // |
    stChange = 18,                  // s
    tWaveChange = 19,               // T
    systole = 20,                   // *
    diastole = 21,                  // D
    note = 22,                      // "
    measurement = 23,               // =
    pWavePeak = 24,                 // p
    bundleBranchBlock = 25,         // B
    pacemakerArtifact = 26,         // ^
    tWavePeak = 27,                 // t
    rhythmChange = 28,              // +
    uWavePeak = 29,                 // u
    learning = 30,                  // ?
    ventricularFlutterWave = 31,    // !
    ventricularFlutterStart = 32,   // [
    ventricularFlutterEnd = 33,     // ]
    atrialEscape = 34,              // e
    supraventricularEscape = 35,    // n
    link = 36,                      // @
    nonConductedPWave = 37,         // x
    pacedFusion = 38,               // f
    waveformOnset = 39,             // (
    waveformEnd = 40,               // )
    rOnT = 41,                      // r
    maxType = 49,                   // highest code of an annotation type

    skip = 59,  // step ignored; the next two words hold a signed 32-bit time step
    num = 60,   // sets num of the annotation before it; carries over to later ones
    sub = 61,   // sets subtyp of the annotation before it
    chn = 62,   // sets chan of the annotation before it; carries over to later ones
    aux = 63,   // low 8 bits of the step: length of the text that follows the word
};
}  // namespace annotationCode

// The largest value of a word's step, and so of num, subtyp and chan.
constexpr int maxAnnotationStep = 1023;
// The longest auxiliary text an AUX word can announce, in bytes.
constexpr int maxAuxBytes = 255;

struct Annotation {
    std::int64_t sample = 0;  // sample number in the record, from 0
    int code = 0;             // annotation type, 0 to annotationCode::maxType
    int subtyp = 0;
    int chan = 0;
    int num = 0;
    // Bytes as stored, without the padding byte; writers often end the text
    // with a NUL byte that is counted in its length.
    std::string aux;

    bool operator==(const Annotation& other) const {
        return sample == other.sample && code == other.code && subtyp == other.subtyp &&
               chan == other.chan && num == other.num && aux == other.aux;
    }
    bool operator!=(const Annotation& other) const { return !(*this == other); }
};

// True for the codes of beat annotations (N, L, R, a, V, F, J, A, S, E, j, /,
// Q, B, ?, !, e, n, f, r). Inline: a reader of a long file asks for every
// annotation.
inline bool isBeat(int code) {
    switch (code) {
        case annotationCode::normal:
        case annotationCode::leftBundleBranchBlock:
        case annotationCode::rightBundleBranchBlock:
        case annotationCode::aberrated:
        case annotationCode::ventricularPremature:
        case annotationCode::fusion:
        case annotationCode::nodalPremature:
        case annotationCode::atrialPremature:
        case annotationCode::supraventricularPremature:
        case annotationCode::ventricularEscape:
        case annotationCode::nodalEscape:
        case annotationCode::paced:
        case annotationCode::unclassifiable:
        case annotationCode::bundleBranchBlock:
        case annotationCode::learning:
        case annotationCode::ventricularFlutterWave:
        case annotationCode::atrialEscape:
        case annotationCode::supraventricularEscape:
        case annotationCode::pacedFusion:
        case annotationCode::rOnT: return true;
        default: return false;
    }
}

// The one-character mnemonic of an annotation type ("N", "V", "+", ...);
// empty for a code that has none.
std::string_view annotationMnemonic(int code);

// Reads a whole annotation file held in memory. sourceName (such as
// "100.atr") starts every error message, which also gives the byte offset of
// the word at fault. A file that ends before its end word, inside a SKIP or
// inside an auxiliary text is reported as cut short; a modifier word before
// any annotation, a code 50 to 58 or an annotation at a negative sample
// number as malformed.
common::Result<std::vector<Annotation>> parseAnnotations(std::string_view bytes,
                                                         const std::string& sourceName);

// Writes annotations, in the order given, as the bytes of an annotation file
// ending in the end word. A step below 0 or above 1023 samples goes into a
// SKIP; NUM and CHN are written where the value differs from the one carried
// over, SUB where subtyp is not 0, AUX where there is text. Fails, naming
// targetName and the annotation's index, on a code outside 0..49, a negative
// sample, num/subtyp/chan outside 0..1023, a text longer than 255 bytes or a
// step beyond 32 bits.
common::Result<std::string> encodeAnnotations(const std::vector<Annotation>& annotations,
                                              const std::string& targetName);

}  // namespace record
