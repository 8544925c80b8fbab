// The annotation reader on files assembled byte by byte, and the writer
// through round trips and exact bytes.
#include "record/annotation.h"
#include "record/annotationReader.h"

#include "tests/support/files.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using record::Annotation;
namespace code = record::annotationCode;

// One word: code in the high 6 bits, step in the low 10, low byte first.
std::string word(int wordCode, int step) {
    // word(1, 18) is 1024 + 18 = 0x0412, stored as 12 04. The step must lie in 0..1023, because a
    // higher bit would run into the code.
    const unsigned value = static_cast<unsigned>(wordCode) << 10 | static_cast<unsigned>(step);
    return std::string{static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

// Code 0 with step 0, two zero bytes. Code 0 with any other step is an annotation.
const std::string endWord = word(0, 0);

// A SKIP word and its 32-bit step, high 16 bits first.
std::string skip(std::int32_t step) {
    // The conversion to unsigned wraps modulo 2^32, so -300 becomes 0xfffffed4 and the shifts
    // below work on plain bits.
    const auto raw = static_cast<std::uint32_t>(step);
    // Each 16-bit half goes through word(), split into its top 6 and low 10 bits, to get the same
    // byte order. The low half 0xfed4 of -300 becomes word(63, 724), bytes d4 fe.
    return word(code::skip, 0) +
           word(static_cast<int>(raw >> 26), static_cast<int>(raw >> 16 & 0x3ff)) +
           word(static_cast<int>(raw >> 10 & 0x3f), static_cast<int>(raw & 0x3ff));
}

// An AUX word, the text and its padding byte for an odd length.
std::string aux(const std::string& text) {
    // The announced length leaves out the padding byte: "(N" with its NUL is announced as 3 and
    // takes 4 bytes after the word. Without the padding the words after it would start at odd
    // offsets. Lengths up to 255 fit the low 8 bits that the reader uses.
    return word(code::aux, static_cast<int>(text.size())) + text +
           (text.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

Annotation beat(std::int64_t sample, int beatCode = code::normal) {
    Annotation a;
    a.sample = sample;
    a.code = beatCode;
    return a;
}

// Works on its own copy, so calls can be nested around beat() in the tables below.
Annotation with(Annotation a, int subtyp, int chan, int num, std::string text = "") {
    a.subtyp = subtyp;
    a.chan = chan;
    a.num = num;
    a.aux = std::move(text);
    return a;
}

// The tests compare these texts instead of the vectors, so that a failure shows every field. NULs
// inside aux are kept and count in the comparison.
std::string describe(const std::vector<Annotation>& annotations) {
    std::string text;
    for (const Annotation& a : annotations)
        text += "{" + std::to_string(a.sample) + " code " + std::to_string(a.code) + " sub " +
                std::to_string(a.subtyp) + " chan " + std::to_string(a.chan) + " num " +
                std::to_string(a.num) + " aux \"" + a.aux + "\"}\n";
    return text;
}

// Each case is a whole file in memory, end word included. The words NUM, SUB, CHN and AUX come
// after the annotation they change, so an annotation is complete only once the next word of
// another kind has been seen.
TEST(AnnotationReader, ReadsEveryKindOfWord) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Annotation> expected;
    };
    // Steps add to a running time, and a SKIP moves that time without making an annotation: 10 +
    // 5000 + 3 gives 5013, and 500 - 300 + 10 gives 210. The running time may even be negative in
    // between, as in the last case, where 0 - 5 + 23 gives 18. num and chan carry over to later
    // annotations until changed, while subtyp and aux go back to their defaults. In the case of
    // the AUX length, 0x302 announces 2 bytes, not 770.
    const std::vector<Case> cases = {
        {"plain beats add their steps",
         word(1, 18) + word(1, 300) + word(code::ventricularPremature, 1023) + endWord,
         {beat(18), beat(318), beat(1341, code::ventricularPremature)}},
        {"an empty list", endWord, {}},
        {"skip forwards, step of the next word added after it",
         word(1, 10) + skip(5000) + word(1, 3) + endWord,
         {beat(10), beat(5013)}},
        {"skip backwards",
         word(1, 500) + skip(-300) + word(1, 10) + endWord,
         {beat(500), beat(210)}},
        // 0x00012345 and -300 (0xfffffed4) spelled out: word 59 << 10, then
        // the high half, then the low half, each low byte first.
        {"skip step with a high half, literal bytes",
         std::string("\x00\xec\x01\x00\x45\x23", 6) + word(1, 0) + endWord,
         {beat(0x12345)}},
        {"negative skip, literal bytes",
         word(1, 400) + std::string("\x00\xec\xff\xff\xd4\xfe", 6) + word(1, 0) + endWord,
         {beat(400), beat(100)}},
        {"a file that begins with a skip", skip(650000) + word(1, 7) + endWord, {beat(650007)}},
        {"the step of a SKIP word is ignored",
         word(code::skip, 77) + std::string(4, '\0') + word(1, 5) + endWord,
         {beat(5)}},
        {"NUM sets num and carries over",
         word(1, 1) + word(code::num, 5) + word(1, 1) + word(1, 1) + word(code::num, 0) +
             word(1, 1) + endWord,
         {with(beat(1), 0, 0, 5), with(beat(2), 0, 0, 5), with(beat(3), 0, 0, 0), beat(4)}},
        {"SUB sets subtyp of one annotation only",
         word(1, 1) + word(code::sub, 3) + word(1, 1) + endWord,
         {with(beat(1), 3, 0, 0), beat(2)}},
        {"CHN sets chan and carries over",
         word(1, 1) + word(code::chn, 1023) + word(1, 1) + endWord,
         {with(beat(1), 0, 1023, 0), with(beat(2), 0, 1023, 0)}},
        {"all three on one annotation",
         word(1, 9) + word(code::chn, 2) + word(code::sub, 4) + word(code::num, 6) + endWord,
         {with(beat(9), 4, 2, 6)}},
        {"AUX of length 0",
         word(code::rhythmChange, 18) + word(code::aux, 0) + word(1, 2) + endWord,
         {beat(18, code::rhythmChange), beat(20)}},
        {"AUX of odd length",
         word(code::rhythmChange, 18) + aux(std::string("(N\0", 3)) + word(1, 59) + endWord,
         {with(beat(18, code::rhythmChange), 0, 0, 0, std::string("(N\0", 3)), beat(77)}},
        {"AUX of even length",
         word(code::rhythmChange, 18) + aux("(AFL") + word(1, 59) + endWord,
         {with(beat(18, code::rhythmChange), 0, 0, 0, "(AFL"), beat(77)}},
        {"AUX length is the low 8 bits of the step",
         word(code::note, 1) + word(code::aux, 0x300 | 2) + "ab" + endWord,
         {with(beat(1, code::note), 0, 0, 0, "ab")}},
        {"type 0 with a step is an annotation",
         word(1, 5) + word(0, 7) + endWord,
         {beat(5), beat(12, code::notQrs)}},
        {"nothing after the end word is read",
         word(1, 1) + endWord + word(1, 1) + "junk",
         {beat(1)}},
        // Current writers put a note with text at sample 0 first, then move
        // the running time back before the first real annotation.
        {"note at sample 0 with text, then a backward skip",
         word(code::note, 0) + aux("## time resolution: 360") + skip(-5) + word(1, 23) +
             word(1, 59) + endWord,
         {with(beat(0, code::note), 0, 0, 0, "## time resolution: 360"), beat(18), beat(77)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = record::parseAnnotations(c.bytes, "x.atr");
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(describe(*result), describe(c.expected));
    }
}

// The offset in a message is that of the word where the trouble starts, not of the first byte that
// is absent. A missing padding byte is therefore reported at byte 2, where the AUX word stands,
// and a missing end word at the length of the file. A SKIP takes 6 bytes with its step, so the
// word after one at the start is at byte 6. That SKIP does not count as an annotation for a SUB to
// change.
TEST(AnnotationReader, RejectsCutAndMalformedFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty file", "", "x.atr: byte 0: cut short: the file ends before its end word"},
        {"no end word", word(1, 1) + word(1, 1),
         "x.atr: byte 4: cut short: the file ends before its end word"},
        {"half a word", word(1, 1) + "\x01",
         "x.atr: byte 2: cut short: half a word at the end of the file"},
        {"skip without its step", word(1, 1) + word(code::skip, 0) + word(0, 1),
         "x.atr: byte 2: cut short: SKIP without its 32-bit step"},
        {"aux text cut", word(1, 1) + word(code::aux, 6) + "abc",
         "x.atr: byte 2: cut short: AUX announces 6 bytes of text"},
        {"aux padding missing", word(1, 1) + word(code::aux, 3) + "abc",
         "x.atr: byte 2: cut short: AUX announces 3 bytes of text"},
        {"NUM before any annotation", word(code::num, 2) + word(1, 1) + endWord,
         "x.atr: byte 0: NUM word before any annotation"},
        {"SUB after only a skip", skip(10) + word(code::sub, 2) + endWord,
         "x.atr: byte 6: SUB word before any annotation"},
        {"CHN first", word(code::chn, 1) + endWord,
         "x.atr: byte 0: CHN word before any annotation"},
        {"AUX first", aux("ab") + endWord, "x.atr: byte 0: AUX word before any annotation"},
        {"reserved code 50", word(1, 1) + word(50, 1) + endWord,
         "x.atr: byte 2: code 50 is not an annotation type"},
        {"reserved code 58", word(58, 1) + endWord,
         "x.atr: byte 0: code 58 is not an annotation type"},
        {"annotation before sample 0", skip(-10) + word(1, 5) + endWord,
         "x.atr: byte 6: annotation at negative sample number -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = record::parseAnnotations(c.bytes, "x.atr");
        // If the bytes are accepted after all, the failure shows what was read from them.
        ASSERT_FALSE(result) << describe(*result);
        EXPECT_EQ(result.error, c.error);
    }
}

// The file holds each kind of word, so the cuts fall inside words, inside a SKIP step, inside text
// and before padding. Cuts between words leave only well-formed words and must fail for want of
// the end word. The last annotation has step 0 but a code other than 0, so it does not end the
// file early.
TEST(AnnotationReader, RejectsEveryProperPrefixOfAFile) {
    const std::string bytes = word(code::note, 0) + aux("## time resolution: 360") + skip(-5) +
                              word(1, 23) + word(code::num, 3) + word(code::sub, 1) +
                              word(code::chn, 1) + aux("abc") + skip(100000) +
                              word(code::ventricularPremature, 0) + endWord;
    // The whole file has to be readable first, or the failures of its prefixes would prove
    // nothing.
    ASSERT_TRUE(record::parseAnnotations(bytes, "x.atr"));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const auto result = record::parseAnnotations(bytes.substr(0, length), "x.atr");
        ASSERT_FALSE(result);
        EXPECT_NE(result.error.find("cut short"), std::string::npos) << result.error;
    }
}

// A file many times the reader's buffer, with texts that straddle its chunks,
// reads back as the annotations written, each with the offset of its word.
TEST(AnnotationReader, StreamsAFileLargerThanItsBufferAnnotationByAnnotation) {
    std::vector<Annotation> annotations;
    // Most steps are 300 and fit one word. Every thousandth annotation is moved 5000 later, which
    // makes its step 5300 and the one after it -4700, so a SKIP is needed in both directions. The
    // texts are 1 to 13 bytes long, with and without padding, which shifts the words against any
    // fixed block size.
    for (int i = 0; i < 60000; ++i) {
        Annotation a = beat(std::int64_t{i} * 300, i % 7 == 0 ? code::rhythmChange : code::normal);
        if (i % 7 == 0) a.aux = std::string(static_cast<std::size_t>(i % 13 + 1), 'a' + i % 26);
        if (i % 1000 == 999) a.sample += 5000;  // a SKIP now and then
        annotations.push_back(a);
    }
    const auto bytes = record::encodeAnnotations(annotations, "big.atr");
    ASSERT_TRUE(bytes) << bytes.error;
    // More than 196608 bytes. With fewer annotations or shorter texts the file could fall below
    // this, and the test stops here.
    ASSERT_GT(bytes->size(), 3u * 64 * 1024);
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "big.atr", *bytes);

    auto reader = record::AnnotationReader::open((dir / "big.atr").string());
    ASSERT_TRUE(reader) << reader.error;
    std::size_t count = 0;
    for (;;) {
        const auto next = reader->next();
        // next() has three outcomes: an error, an empty optional at the end word, or an
        // annotation. The error has to be ruled out before the optional is looked at.
        ASSERT_TRUE(next) << next.error;
        if (!*next) break;
        // Keeps the index below within bounds if the reader returns more than was written.
        ASSERT_LT(count, annotations.size());
        ASSERT_EQ((*next)->annotation, annotations[count]) << count;
        // The word at the offset is the annotation's own: its code in the high 6 bits.
        const auto offset = static_cast<std::size_t>((*next)->byteOffset);
        // The low byte comes first, so the code is in the second byte, above two bits of the step:
        // 0x04 >> 2 is 1. For an annotation after a SKIP this also shows that the offset is not
        // that of the SKIP word.
        ASSERT_EQ(static_cast<unsigned char>((*bytes)[offset + 1]) >> 2, annotations[count].code);
        ++count;
    }
    EXPECT_EQ(count, annotations.size());
    EXPECT_FALSE(*reader->next());  // and stays at the end
}

// 100000 words of two bytes put the AUX word at byte 200000, so the offset reported must count
// from the start of the file and not of a chunk. The text needs 10 bytes with its padding and only
// 3 are there.
TEST(AnnotationReader, AFileCutShortInsideALaterChunkIsCutShort) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) bytes += word(1, 3);
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "cut.atr", bytes + word(code::aux, 9) + "abc");
    auto reader = record::AnnotationReader::open((dir / "cut.atr").string());
    ASSERT_TRUE(reader) << reader.error;
    for (;;) {
        const auto next = reader->next();
        if (!next) {
            EXPECT_EQ(next.error, (dir / "cut.atr").string() +
                                      ": byte 200000: cut short: AUX announces 9 bytes of text");
            break;
        }
        // A reader that took the cut for a normal end would return an empty optional; this stops
        // the loop, which would otherwise have no way out.
        ASSERT_TRUE(*next) << "ended without an end word";
    }
}

// Opening a FIFO for reading normally waits for a writer, and none comes here, so open() must
// refuse it without blocking or the test hangs. /dev/zero is a device that never runs out of
// bytes. A path that does not exist gets a different message from one of the wrong kind.
TEST(AnnotationReader, RefusesWhatIsNoRegularFile) {
    testsupport::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo.atr").c_str(), 0644), 0);
    const auto fifo = record::AnnotationReader::open((dir / "fifo.atr").string());
    ASSERT_FALSE(fifo);
    EXPECT_EQ(fifo.error, (dir / "fifo.atr").string() + " is not a regular file");
    EXPECT_FALSE(record::AnnotationReader::open("/dev/zero"));
    const auto missing = record::AnnotationReader::open((dir / "none.atr").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error, "cannot open " + (dir / "none.atr").string());
}

TEST(AnnotationCodes, BeatsAndMnemonicsAreThoseOfTheFormat) {
    // Code, mnemonic, beat or not, as the format defines them.
    const std::string beats =
        "1 N,2 L,3 R,4 a,5 V,6 F,7 J,8 A,9 S,10 E,11 j,12 /,13 Q,25 B,30 ?,31 !,34 e,35 n,"
        "38 f,41 r,";
    const std::string others =
        "14 ~,16 |,18 s,19 T,20 *,21 D,22 \",23 =,24 p,26 ^,27 t,28 +,29 u,32 [,33 ],"
        "36 @,37 x,39 (,40 ),";
    std::string gotBeats;
    std::string gotOthers;
    // Goes through all 64 values a 6-bit code can take, in rising order, which is the order of the
    // two lists. A code in neither list, such as 0 or 15, must be no beat and have no mnemonic;
    // otherwise it would turn up in one of the texts and break the comparison.
    for (int c = 0; c < 64; ++c) {
        const std::string entry =
            std::to_string(c) + " " + std::string(record::annotationMnemonic(c)) + ",";
        if (record::isBeat(c))
            gotBeats += entry;
        else if (!record::annotationMnemonic(c).empty())
            gotOthers += entry;
    }
    EXPECT_EQ(gotBeats, beats);
    EXPECT_EQ(gotOthers, others);
    EXPECT_TRUE(record::annotationMnemonic(-1).empty());
}

TEST(AnnotationWriter, WritesSkipsModifiersAndTheEndWord) {
    // The step from 77 to 1200 is 1123, more than 1023, so it goes whole into a SKIP (0x463, bytes
    // 63 04 in the low half) and the beat's own step is 0. The same happens for the step of -50
    // from 1300 to 1250. Going from subtyp 2 to 0 writes no SUB, since subtyp does not carry over,
    // while going from chan 1 to 0 needs a CHN. The modifiers come in the order SUB, CHN, NUM,
    // AUX.
    const std::vector<Annotation> annotations = {
        with(beat(18, code::rhythmChange), 0, 0, 0, std::string("(N\0", 3)),
        beat(77),
        with(beat(1200), 2, 1, 0),                                    // step 1123: SKIP
        with(beat(1300), 0, 1, 0),                                    // chan 1 carried over: no CHN
        with(beat(1250, code::ventricularPremature), 0, 0, 4, "ab"),  // backwards
    };
    const auto bytes = record::encodeAnnotations(annotations, "x.atr");
    ASSERT_TRUE(bytes) << bytes.error;
    // Worked out by hand from the word layout; a changed chan is written
    // again, the unchanged num is not.
    const std::string expected =
        word(code::rhythmChange, 18) + word(code::aux, 3) + std::string("(N\0\0", 4) + word(1, 59) +
        std::string("\x00\xec\x00\x00\x63\x04", 6) + word(1, 0) + word(code::sub, 2) +
        word(code::chn, 1) + word(1, 100) + skip(-50) + word(code::ventricularPremature, 0) +
        word(code::chn, 0) + word(code::num, 4) + word(code::aux, 2) + "ab" + endWord;
    EXPECT_EQ(*bytes, expected);
}

// Covers the edges of the format. Type 0 on the sample of the annotation before it would give a
// zero word, which reads as the end of the file, so it survives only if a SKIP first moves the
// running time. The modifiers are at their limit of 1023 and a text at its limit of 255 bytes, an
// odd length that needs padding. The last step, from 0 to 0x7fffffff, is the largest a signed
// 32-bit SKIP can hold.
TEST(AnnotationWriter, RoundTripsThroughTheReader) {
    std::vector<Annotation> annotations = {
        with(beat(0, code::note), 0, 0, 0, std::string("## time resolution: 360\0", 24)),
        beat(0, code::notQrs),  // type 0 on the same sample: never a step of 0
        beat(18),
        beat(1041),  // a step of exactly 1023
        beat(1042, code::notQrs),
        beat(1042, code::notQrs),
        with(beat(700000, code::atrialPremature), 1023, 1023, 1023, std::string(255, 'x')),
        with(beat(650000, code::unclassifiable), 0, 1023, 0),  // backwards
        with(beat(0, 49), 1, 0, 0, "odd"),
        with(beat(0x7fffffff, code::normal), 0, 0, 0),
    };
    const auto bytes = record::encodeAnnotations(annotations, "x.atr");
    ASSERT_TRUE(bytes) << bytes.error;
    const auto back = record::parseAnnotations(*bytes, "x.atr");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(describe(*back), describe(annotations));
}

// Each bad annotation follows a good one at sample 10, and the messages count from 1, hence
// "annotation 2". Most cases sit at sample 1, a step of -9, which is allowed, so the error can
// come only from the field the case is about. The last step is 2^32 - 10 = 4294967286.
TEST(AnnotationWriter, RejectsWhatTheFormatCannotHold) {
    struct Case {
        const char* name;
        Annotation annotation;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"code 50", beat(1, 50), "x.atr: annotation 2: code 50 is not an annotation type"},
        {"skip code as a type", beat(1, code::skip),
         "x.atr: annotation 2: code 59 is not an annotation type"},
        {"negative code", beat(1, -1), "x.atr: annotation 2: code -1 is not an annotation type"},
        {"negative sample", beat(-1), "x.atr: annotation 2: negative sample number -1"},
        {"num too large", with(beat(1), 0, 0, 1024),
         "x.atr: annotation 2: num 1024 outside 0..1023"},
        {"negative subtyp", with(beat(1), -1, 0, 0),
         "x.atr: annotation 2: subtyp -1 outside 0..1023"},
        {"chan too large", with(beat(1), 0, 2000, 0),
         "x.atr: annotation 2: chan 2000 outside 0..1023"},
        {"text too long", with(beat(1), 0, 0, 0, std::string(256, 'a')),
         "x.atr: annotation 2: auxiliary text of 256 bytes, more than 255"},
        {"step beyond 32 bits", beat(std::int64_t{1} << 32),
         "x.atr: annotation 2: step of 4294967286 samples does not fit a SKIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = record::encodeAnnotations({beat(10), c.annotation}, "x.atr");
        // One bad annotation makes the whole call fail; the good one before it is not returned as
        // partial output.
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error, c.error);
    }
}

}  // namespace
