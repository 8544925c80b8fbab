// Header text to plain data and back: the defaults of absent fields, every
// field's message when it is malformed, and round trips.
#include "record/header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using record::parseHeader;

// The header of MIT-BIH record 100 as distributed, typed in from its text.
const char* const record100Header =
    "100 2 360 650000\n"
    "100.dat 212 200 11 1024 995 -22131 0 MLII\n"
    "100.dat 212 200 11 1024 1011 20052 0 V5\n"
    "# 69 M 1085 1629 x1\n"
    "# Aldomet, Inderal\n";

// After the file name, the first signal line gives format 212, gain 200, resolution 11, ADC zero
// 1024, initial value 995, checksum -22131, block size 0 and the description. Distinct values in
// most places make a swap of two neighbouring fields show up.
TEST(Header, ReadsEveryFieldOfARealHeader) {
    const auto header = parseHeader(record100Header, "100.hea");
    ASSERT_TRUE(header) << header.error;
    EXPECT_EQ(header->recordName, "100");
    EXPECT_EQ(header->samplingFrequency, 360.0);
    EXPECT_EQ(header->sampleCount, 650000);
    // An ASSERT, because the lines below index the signals and would read out of bounds if one
    // were missing.
    ASSERT_EQ(header->signals.size(), 2u);
    const record::SignalSpec& mlii = header->signals[0];
    EXPECT_EQ(mlii.fileName, "100.dat");
    EXPECT_EQ(mlii.format, 212);
    // The format field has no "+" part, so the offset is 0.
    EXPECT_EQ(mlii.byteOffset, 0);
    EXPECT_EQ(mlii.adcGain, 200.0);
    EXPECT_EQ(mlii.baseline, 1024);  // absent: the ADC zero
    EXPECT_EQ(mlii.units, "mV");
    EXPECT_EQ(mlii.adcResolution, 11);
    EXPECT_EQ(mlii.adcZero, 1024);
    EXPECT_EQ(mlii.initialValue, 995);
    EXPECT_EQ(mlii.checksum, -22131);
    EXPECT_EQ(mlii.blockSize, 0);
    EXPECT_EQ(mlii.description, "MLII");
    EXPECT_EQ(header->signals[1].description, "V5");
    // A comment is kept from just after the "#", its leading blank included; writing the header
    // back unchanged depends on this.
    EXPECT_EQ(header->comments,
              (std::vector<std::string>{" 69 M 1085 1629 x1", " Aldomet, Inderal"}));
}

// Each row is a header with one signal. Together they fix the defaults: 250 samples per second, a
// sample count of 0, a gain of 200, the unit mV, an ADC zero of 0 and a baseline equal to the ADC
// zero.
TEST(Header, AppliesTheDefaultsOfAbsentFields) {
    // Rows are filled by position, so a new member must go in the same place in the struct and in
    // each row.
    struct Case {
        const char* name;
        const char* text;
        double frequency;
        std::int64_t sampleCount;
        double gain;
        int baseline;
        int adcZero;
        const char* units;
        std::int64_t byteOffset;
        const char* description;
    };
    // Two rows show how baseline and ADC zero relate. In "16 0 12 7" no baseline is given, so it
    // takes the ADC zero, 7. In "212 100(-5)/uV 12 3" the explicit -5 stands beside an ADC zero of
    // 3. The field "160x1:0+512" packs the format, samples per frame, skew and byte offset into
    // one token, of which this table checks the offset, 512.
    const Case cases[] = {
        {"only name and format", "r 1\nr.dat 16\n", 250.0, 0, 200.0, 0, 0, "mV", 0, ""},
        {"zero gain means 200", "r 1 500\nr.dat 16 0 12 7\n", 500.0, 0, 200.0, 7, 7, "mV", 0, ""},
        {"baseline and units", "r 1 128 99\nr.dat 212 100(-5)/uV 12 3\n", 128.0, 99, 100.0, -5, 3,
         "uV", 0, ""},
        {"units without baseline", "r 1\nr.dat 61 1000/mmHg\n", 250.0, 0, 1000.0, 0, 0, "mmHg", 0,
         ""},
        {"byte offset, x1 and skew 0", "r 1\nr.dat 160x1:0+512 2.5\n", 250.0, 0, 2.5, 0, 0, "mV",
         512, ""},
        {"description with blanks", "r 1\nr.dat 80 200 8 0 0 0 0 chest  lead V1 \n", 250.0, 0,
         200.0, 0, 0, "mV", 0, "chest  lead V1"},
        {"counter frequency, base time and date",
         "r 1 360/720(12.5) 10 10:30:00 01/02/2003\nr.dat 16\n", 360.0, 10, 200.0, 0, 0, "mV", 0,
         ""},
        {"comments, blank lines and CR LF",
         "# made by hand\r\n\r\n  \nr 1 360\r\n# between\r\nr.dat 16 200\r\n", 360.0, 0, 200.0, 0,
         0, "mV", 0, ""},
        {"tabs between fields", "r\t1\t360\nr.dat\t16\t50\t12\t4\t0\t0\t0\tII\n", 360.0, 0, 50.0, 4,
         4, "mV", 0, "II"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message. A failed ASSERT leaves the whole test, so the rows
        // after it are not tried.
        SCOPED_TRACE(c.name);
        const auto header = parseHeader(c.text, "r.hea");
        ASSERT_TRUE(header) << header.error;
        ASSERT_EQ(header->signals.size(), 1u);
        const record::SignalSpec& signal = header->signals[0];
        EXPECT_EQ(header->samplingFrequency, c.frequency);
        EXPECT_EQ(header->sampleCount, c.sampleCount);
        EXPECT_EQ(signal.adcGain, c.gain);
        EXPECT_EQ(signal.baseline, c.baseline);
        EXPECT_EQ(signal.adcZero, c.adcZero);
        EXPECT_EQ(signal.units, c.units);
        EXPECT_EQ(signal.byteOffset, c.byteOffset);
        EXPECT_EQ(signal.description, c.description);
    }
}

// WFDB's sampler prints a description with the blanks that end its line;
// the name that -s matches is without them.
TEST(Header, KeepsTheBlanksAfterADescriptionApart) {
    // The line ends in two blanks and a carriage return. The blanks go to descriptionTrailer,
    // while the carriage return counts as part of the line ending and appears in neither field.
    // The second signal stops after its format, so both of its texts are empty.
    const auto header = parseHeader("r 2\nr.dat 16 200 12 0 0 0 0 III  \r\nr.dat 16\n", "r.hea");
    ASSERT_TRUE(header) << header.error;
    EXPECT_EQ(header->signals[0].description, "III");
    EXPECT_EQ(header->signals[0].descriptionTrailer, "  ");
    EXPECT_EQ(header->signals[1].description, "");
    EXPECT_EQ(header->signals[1].descriptionTrailer, "");
}

// Messages are compared whole, so changing any wording in the parser means changing it here as
// well.
TEST(Header, NamesTheFileLineAndFieldOfEachMistake) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"100 1 360\n100.dat 212 2x0\n", "100.hea:2: bad ADC gain \"2x0\""},
        {"", "100.hea: no record line"},
        {"# only a comment\n\n", "100.hea: no record line"},
        {"100\n", "100.hea:1: no number of signals after the record name"},
        {"100 two\n", "100.hea:1: bad number of signals \"two\""},
        {"100 -1\n", "100.hea:1: bad number of signals \"-1\""},
        {"100/3 2 360\n", "100.hea:1: declares 3 segments, but 0 segment lines follow"},
        {"100/0 2 360\n", "100.hea:1: bad number of segments \"100/0\""},
        {"/2 2 360\n", "100.hea:1: bad number of segments \"/2\""},
        {"100/1 2 360\na 10\nb 10\n",
         "100.hea:3: more segment lines than the 1 that line 1 declares"},
        {"100/1 2 360\na\n", "100.hea:2: no sample count after the segment name"},
        {"100/1 2 360\na -1\n", "100.hea:2: bad segment sample count \"-1\""},
        {"100/1 2 360\na 1 2\n", "100.hea:2: unexpected \"2\" after the segment's sample count"},
        {"100 1 fast\n", "100.hea:1: bad sampling frequency \"fast\""},
        {"100 1 0\n", "100.hea:1: bad sampling frequency \"0\""},
        {"100 1 -360\n", "100.hea:1: bad sampling frequency \"-360\""},
        {"100 1 nan\n", "100.hea:1: bad sampling frequency \"nan\""},
        {"100 1 360/\n", "100.hea:1: bad counter frequency \"360/\""},
        {"100 1 360/720(x)\n", "100.hea:1: bad base counter value \"360/720(x)\""},
        {"100 1 360 many\n", "100.hea:1: bad sample count \"many\""},
        {"100 1 360 -5\n", "100.hea:1: bad sample count \"-5\""},
        {"100 1 360 10 10:00 1/1/2000 extra\n",
         "100.hea:1: unexpected \"extra\" after the base date"},
        {"100 2 360\n100.dat 212\n", "100.hea:1: declares 2 signals, but 1 signal lines follow"},
        {"100 1 360\na.dat 16\nb.dat 16\n",
         "100.hea:3: more signal lines than the 1 that line 1 declares"},
        {"100 1\n100.dat\n", "100.hea:2: no signal format after the file name"},
        {"100 1\n100.dat abc\n", "100.hea:2: bad signal format \"abc\""},
        {"100 1\n100.dat 212q\n", "100.hea:2: bad signal format \"212q\""},
        {"100 1\n100.dat 999\n", "100.hea:2: signal format 999 is not supported"},
        {"100 1\n100.dat 212x0\n", "100.hea:2: bad samples per frame \"212x0\""},
        {"100 1\n100.dat 212x\n", "100.hea:2: bad samples per frame \"212x\""},
        {"100 1\n100.dat 212x99999999\n", "100.hea:2: bad samples per frame \"212x99999999\""},
        {"100 1\n100.dat 212:\n", "100.hea:2: bad skew \"212:\""},
        {"100 1\n100.dat 212:3x2\n", "100.hea:2: bad signal format \"212:3x2\""},
        {"100 1\n100.dat 212+\n", "100.hea:2: bad byte offset \"212+\""},
        {"100 1\n100.dat 212+-4\n", "100.hea:2: bad byte offset \"212+-4\""},
        {"100 1\n100.dat 212 (5)\n", "100.hea:2: bad ADC gain \"(5)\""},
        {"100 1\n100.dat 212 200(5\n", "100.hea:2: bad ADC gain \"200(5\""},
        {"100 1\n100.dat 212 200)\n", "100.hea:2: bad ADC gain \"200)\""},
        {"100 1\n100.dat 212 inf\n", "100.hea:2: bad ADC gain \"inf\""},
        {"100 1\n100.dat 212 200(1.5)/mV\n", "100.hea:2: bad baseline \"200(1.5)/mV\""},
        {"100 1\n100.dat 212 200 11.5\n", "100.hea:2: bad ADC resolution \"11.5\""},
        {"100 1\n100.dat 212 200 11 zero\n", "100.hea:2: bad ADC zero \"zero\""},
        {"100 1\n100.dat 212 200 11 0 9999999999\n", "100.hea:2: bad initial value \"9999999999\""},
        {"100 1\n100.dat 212 200 11 0 0 x\n", "100.hea:2: bad checksum \"x\""},
        {"100 1\n100.dat 212 200 11 0 0 0 -\n", "100.hea:2: bad block size \"-\""},
        {"\n# c\n100 1\n\n100.dat 212 200 11 0 0 0 0 MLII\n100.dat 212\n",
         "100.hea:6: more signal lines than the 1 that line 3 declares"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto header = parseHeader(c.text, "100.hea");
        // Stops here if the header was accepted, since there would be no message to compare.
        ASSERT_FALSE(header);
        EXPECT_EQ(header.error, c.message);
    }
}

// Values whose arithmetic cannot be carried out, and names that would cut a
// file name short or reach the terminal, are refused with the line named.
TEST(Header, RefusesValuesBeyondItsArithmeticAndControlCharactersInNames) {
    using namespace std::string_literals;
    // The text is a std::string because one case holds a zero byte. A plain pointer would end at
    // "100.dat" and hide the rest; the s suffix keeps the literal's full length.
    struct Case {
        std::string text;
        const char* message;
    };
    // Some limits apply to a product of two fields. A frequency of 360000 is allowed by itself,
    // but with 4 samples a frame it makes 1440000 a second, above 1000000. Likewise the sample
    // count is judged together with the 2 samples of each frame. In the record name case the
    // literal is split after \x1b, because a hex escape takes in every hex digit that follows and
    // would swallow the two zeros. Messages show each control character as "?".
    const Case cases[] = {
        {"100 1 1e308\n100.dat 16\n",
         "100.hea:1: sampling frequency \"1e308\" is above 1000000 samples per second"},
        {"100 1 2147483648\n100.dat 16\n",
         "100.hea:1: sampling frequency \"2147483648\" is above 1000000 samples per second"},
        {"100 1 9223372036854775808/1\n100.dat 16\n",
         "100.hea:1: sampling frequency \"9223372036854775808/1\" is above 1000000 samples per "
         "second"},
        {"100 2 360 1152921504606846976\n100.dat 16\n100.dat 16\n",
         "100.hea:1: sample count 1152921504606846976 with frames of 2 samples is more than the "
         "signal files can address"},
        {"100 1 360000 1000\n100.dat 16x4\n",
         "100.hea:1: sampling frequency 360000 with 4 samples a frame is above 1000000 samples "
         "per second"},
        {"100 1\n100.dat 16+4611686018427387904\n",
         "100.hea:2: bad byte offset \"16+4611686018427387904\""},
        {"100 1 360\n100.dat\0other 16\n"s,
         "100.hea:2: file name \"100.dat?other\" holds a control character"},
        {"100 1 360\n\x1b[2J.dat 16\n",
         "100.hea:2: file name \"?[2J.dat\" holds a control character"},
        {"1\x1b"
         "00 1 360\n100.dat 16\n",
         "100.hea:1: record name \"1?00\" holds a control character"},
        {"100 1 360\n100.dat 16 200/m\x07V\n",
         "100.hea:2: units \"m?V\" holds a control character"},
        {"100 1 360\n100.dat 16 200 12 0 0 0 0 ML\x1b]0;x\x07II\n",
         "100.hea:2: description \"ML?]0;x?II\" holds a control character"},
    };
    for (const Case& c : cases) {
        // The trace uses the message and not the text, so a failing row prints no raw control
        // characters.
        SCOPED_TRACE(c.message);
        const auto header = parseHeader(c.text, "100.hea");
        ASSERT_FALSE(header);
        EXPECT_EQ(header.error, c.message);
    }
    // A tab inside a description is a blank, not a control character.
    const auto tabbed = parseHeader("100 1 360\n100.dat 16 200 12 0 0 0 0 lead\tII\n", "100.hea");
    ASSERT_TRUE(tabbed) << tabbed.error;
    EXPECT_EQ(tabbed->signals.front().description, "lead\tII");
    // At the bounds themselves a header is still read.
    EXPECT_TRUE(parseHeader("100 1 1000000 288230376151711744\n100.dat 16+1152921504606846976\n",
                            "100.hea"));
}

// Quoted whole, the gain field alone would make the message 100000 characters long. The bound of
// 100 leaves room for the file, the line, the field's name and a shortened quote.
TEST(Header, QuotesAHugeFieldOnlyInPart) {
    const std::string text = "100 1\n100.dat 212 " + std::string(100000, 'g') + "\n";
    const auto header = parseHeader(text, "100.hea");
    ASSERT_FALSE(header);
    EXPECT_LT(header.error.size(), 100u);
}

// To match the original, the writer must leave out what equals a default: the baseline of 1024
// that equals the ADC zero, the unit mV, and the samples per frame, skew and byte offset. The
// fields with value 0 before the description must still be written, as the description is found by
// its position.
TEST(Header, WritesARealHeaderBackByteForByte) {
    const auto header = parseHeader(record100Header, "100.hea");
    ASSERT_TRUE(header) << header.error;
    EXPECT_EQ(record::formatHeader(*header), record100Header);
}

TEST(Header, ReadsBackWhatItWrites) {
    record::RecordHeader header;
    header.recordName = "demo";
    header.samplingFrequency = 128.5;
    header.counterFrequency = 257.0;
    header.baseCounter = 3.0;
    header.sampleCount = 4096;
    header.baseTime = "12:00:00";
    header.baseDate = "24/12/2024";
    record::SignalSpec a;
    a.fileName = "demo.dat";
    a.format = 16;
    a.byteOffset = 24;
    // No double is exactly 0.1, so this checks that the gain is written with enough digits to read
    // back as the same value.
    a.adcGain = 0.1;
    a.baseline = -100;
    a.adcZero = 5;
    a.units = "uV";
    a.adcResolution = 16;
    a.initialValue = -7;
    a.checksum = 1234;
    a.blockSize = 0;
    a.description = "lead I with blanks";
    // The second signal starts as a copy and then returns to defaults where the first departs from
    // them: no byte offset, the unit mV, no description, and a baseline equal to the ADC zero.
    // Both forms of these fields thus pass through one header.
    record::SignalSpec b = a;
    b.format = 212;
    b.fileName = "other.dat";
    b.byteOffset = 0;
    b.baseline = b.adcZero;
    b.units = "mV";
    b.description.clear();
    header.signals = {a, b};
    // One comment has a blank after the mark and one has none, so a writer that added or dropped
    // that blank would fail.
    header.comments = {" age 60", "no blank after the mark"};

    const std::string text = record::formatHeader(header);
    const auto back = parseHeader(text, "demo.hea");
    ASSERT_TRUE(back) << back.error << "\n" << text;
    // Equal texts alone would not reveal a field that the writer leaves out both times, so the
    // values are checked one by one below.
    EXPECT_EQ(record::formatHeader(*back), text);
    EXPECT_EQ(back->samplingFrequency, 128.5);
    EXPECT_EQ(back->counterFrequency, 257.0);
    EXPECT_EQ(back->baseCounter, 3.0);
    EXPECT_EQ(back->baseDate, "24/12/2024");
    ASSERT_EQ(back->signals.size(), 2u);
    EXPECT_EQ(back->signals[0].adcGain, 0.1);
    EXPECT_EQ(back->signals[0].baseline, -100);
    EXPECT_EQ(back->signals[0].units, "uV");
    EXPECT_EQ(back->signals[0].byteOffset, 24);
    EXPECT_EQ(back->signals[0].description, "lead I with blanks");
    // The baseline was set to the ADC zero, 5, and must come back as 5 whether it is written out
    // or left to the default.
    EXPECT_EQ(back->signals[1].baseline, 5);
    EXPECT_EQ(back->comments, header.comments);
}

// "212x4:3+12" reads as format 212, 4 samples per frame, a skew of 3 and a byte offset of 12.
// "16:7" has no "x" part, so its samples per frame fall back to 1 while the skew is 7. The third
// signal has the file name "~" and format 0.
TEST(Header, ReadsSamplesPerFrameSkewAndNullSignals) {
    const auto header = parseHeader(
        "r 3 125 1000\nr.dat 212x4:3+12 2000 12 0 168\nr.dat 16:7 100\n~ 0 50/mmHg 8 0 -128 0 0 "
        "ABP\n",
        "r.hea");
    ASSERT_TRUE(header) << header.error;
    ASSERT_EQ(header->signals.size(), 3u);
    EXPECT_EQ(header->signals[0].format, 212);
    EXPECT_EQ(header->signals[0].samplesPerFrame, 4);
    EXPECT_EQ(header->signals[0].skew, 3);
    EXPECT_EQ(header->signals[0].byteOffset, 12);
    EXPECT_EQ(header->signals[1].samplesPerFrame, 1);
    EXPECT_EQ(header->signals[1].skew, 7);
    EXPECT_EQ(header->signals[2].format, 0);
    EXPECT_EQ(header->signals[2].fileName, "~");
    EXPECT_EQ(header->signals[2].description, "ABP");
    const std::string text = record::formatHeader(*header);
    // The inner find stops at the end of the first line and the outer one at the end of the
    // second, so exactly two lines are compared. The input ended at the initial value, 168; the
    // writer adds the checksum and block size as zeros. The text therefore differs from the input,
    // and the round trip below starts from the written text.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)),
              "r 3 125 1000\nr.dat 212x4:3+12 2000 12 0 168 0 0");
    const auto back = parseHeader(text, "r.hea");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(record::formatHeader(*back), text);
}

// In "p/4 4" the first 4 counts segments and the second counts signals. The signals stay empty
// because the lines that follow list segments, so the declared number is kept in
// declaredSignalCount.
TEST(Header, ReadsTheSegmentListOfAMultiSegmentRecord) {
    const std::string text =
        "p/4 4 125 52725000 16:57:09.000 26/10/2137\n3269321_layout 0\n~ 3750\n"
        "3269321_0001 2000\n3269321_0002 1750\n# Location: micu\n";
    const auto header = parseHeader(text, "p.hea");
    ASSERT_TRUE(header) << header.error;
    EXPECT_EQ(header->recordName, "p");
    EXPECT_EQ(header->declaredSignalCount, 4);
    EXPECT_TRUE(header->signals.empty());
    ASSERT_EQ(header->segments.size(), 4u);
    EXPECT_EQ(header->segments[0].recordName, "3269321_layout");
    EXPECT_EQ(header->segments[0].sampleCount, 0);
    EXPECT_EQ(header->segments[1].recordName, record::gapSegmentName);
    EXPECT_EQ(header->segments[1].sampleCount, 3750);
    EXPECT_EQ(header->segments[3].sampleCount, 1750);
    // The total comes from the record line and is not computed: the four segments add up to 0 +
    // 3750 + 2000 + 1750 = 7500, and the difference is no error.
    EXPECT_EQ(header->sampleCount, 52725000);
    EXPECT_EQ(header->baseTime, "16:57:09.000");
    EXPECT_EQ(record::formatHeader(*header), text);
}

// The sum is kept modulo 65536 and read as a signed 16-bit number. 32767 + 1 = 32768 becomes
// -32768, and 32767 + 32767 + 2 = 65536 becomes 0. An empty list sums to 0.
TEST(Header, ChecksumWrapsAtSixteenBits) {
    EXPECT_EQ(record::checksum16({}), 0);
    EXPECT_EQ(record::checksum16({1, 2, -4}), -1);
    EXPECT_EQ(record::checksum16({32767, 1}), -32768);    // 0x8000
    EXPECT_EQ(record::checksum16({32767, 32767, 2}), 0);  // 0x10000
}

}  // namespace
