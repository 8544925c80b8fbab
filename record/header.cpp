// Reading and writing header text: a parser for each field, messages that
// name the file, the line and the field.
#include "record/header.h"

#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/signalFormat.h"
#include "record/timeString.h"

#include <algorithm>
#include <optional>

namespace record {

using common::Failure;
using common::failure;
using common::Result;
using common::Status;
using common::success;

namespace {

// Turns header text into a RecordHeader and back. parseHeader cuts the text into lines, sets
// comments and blank lines aside, and takes the first line left as the record line, whose counts
// decide whether signal lines or segment lines follow and how many. The parser for each line draws
// its fields in order from a FieldCursor, and a LinePlace puts source and line number in front of
// a failure, which ends the parse at once. Limits that depend on several lines are checked after
// the last one. formatHeader writes the same syntax, leaving out what the parser fills in by
// itself.
constexpr char commentMark = '#';
constexpr char segmentMark = '/';      // name/segments
constexpr char counterMark = '/';      // freq/counterfreq
constexpr char baseCounterOpen = '(';  // counterfreq(basecount)
constexpr char baselineOpen = '(';     // gain(baseline)
constexpr char groupClose = ')';
constexpr char unitsMark = '/';  // gain/units
constexpr char samplesPerFrameMark = 'x';
constexpr char skewMark = ':';
constexpr char byteOffsetMark = '+';
constexpr int maxSamplesPerFrame = 1 << 20;  // keeps frame sizes and tick counts in range
// About 1.07 billion frames: still an int, and far from overflow when it is added to a 64-bit
// frame number.
constexpr int maxSkew = 1 << 30;
constexpr std::int64_t signalLinesReserved = 64;

// The carriage return counts as a blank, so lines ending in CR LF parse like those ending in LF.
// The line feed itself never gets here: parseHeader cuts the lines at it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Walks the blank-separated fields of one line.
class FieldCursor {
public:
    // The cursor and the fields it gives are views into the line, so the header text must outlive
    // them. What is to be kept is copied into a std::string.
    explicit FieldCursor(std::string_view line) : line_(line) {}

    // Once the line is used up, every further call gives nullopt again. The parsers rely on this
    // to ask for one optional field after another without remembering that an earlier one was
    // missing.
    std::optional<std::string_view> next() {
        skipBlanks();
        if (pos_ == line_.size()) return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }

    // Everything left on the line, without blanks around it.
    std::string_view rest() {
        // pos_ moves only past the leading blanks, so the text returned is not consumed. On a line
        // with nothing left the result is empty.
        skipBlanks();
        std::size_t end = line_.size();
        while (end > pos_ && isBlank(line_[end - 1])) --end;
        return line_.substr(pos_, end - pos_);
    }

    // The blanks that end the line, but for a carriage return.
    std::string_view trailingBlanks() const {
        // Looks at the whole line, whatever next() has consumed: "a b  " followed by a carriage
        // return gives the two spaces. On a line whose fields end early these are the blanks after
        // the last field.
        std::size_t end = line_.size();
        while (end > 0 && line_[end - 1] == '\r') --end;
        std::size_t start = end;
        while (start > 0 && isBlank(line_[start - 1])) --start;
        return line_.substr(start, end - start);
    }

private:
    void skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

// Prefixes messages with "source:line: ".
struct LinePlace {
    // A reference, so a LinePlace must not outlive the name it was made with; parseHeader makes a
    // new one for each line.
    const std::string& sourceName;
    int lineNumber;

    // A Failure converts to a Status as well as to a Result of any type, so every parser here can
    // return this directly.
    Failure fail(const std::string& what) const {
        return failure(sourceName + ":" + std::to_string(lineNumber) + ": " + what);
    }
    Failure bad(const std::string& fieldName, std::string_view field) const {
        return fail("bad " + fieldName + " " + common::quoted(field));
    }
};

// A tab is a blank of the header's syntax, harmless inside a description.
bool isControlCharacter(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for codes below 0x20.
    // The cast keeps them apart, so UTF-8 text is accepted.
    const auto code = static_cast<unsigned char>(c);
    return (code < 0x20 && c != '\t') || code == 0x7f;
}

// A name that names a file, or is shown to the user, carries no control
// character: a NUL would cut the name short and another file would be read in
// its place; an escape would reach the terminal.
Status checkText(std::string_view text, const char* fieldName, const LinePlace& place) {
    // Stops at the first control character; an empty text passes.
    for (const char c : text)
        if (isControlCharacter(c))
            return place.fail(std::string(fieldName) + " " + common::quoted(text) +
                              " holds a control character");
    return success();
}

// "a(b)" -> a and b; "a" -> a and no b. False when the parentheses are malformed.
bool splitParenthesized(std::string_view field, char open, std::string_view& outside,
                        std::optional<std::string_view>& inside) {
    const std::size_t openAt = field.find(open);
    if (openAt == std::string_view::npos) {
        outside = field;
        inside.reset();
        // Without an opening parenthesis a closing one is malformed too, as in "200)".
        return field.find(groupClose) == std::string_view::npos;
    }
    // The opening parenthesis was found, so the field is not empty and back() is valid. A field
    // that ends in ")" has it after openAt, which keeps the length size - openAt - 2 below from
    // wrapping: "200(5)" gives 6 - 3 - 2 = 1 character. "200()" gives an inside that is present
    // but empty, left for the number parser to judge.
    if (field.back() != groupClose) return false;
    outside = field.substr(0, openAt);
    inside = field.substr(openAt + 1, field.size() - openAt - 2);
    return true;
}

// Reads freq[/counterfreq[(basecount)]]. "360/720(10)" sets the sampling frequency to 360, the
// counter frequency to 720 and the base counter to 10; parts that are not given leave the header's
// values as they were.
Status parseFrequencyField(std::string_view field, const LinePlace& place, RecordHeader& header) {
    const std::size_t slash = field.find(counterMark);
    // Without a slash, find gives npos and substr takes the whole field.
    const std::optional<double> frequency = numbers::readDecimal(field.substr(0, slash));
    if (!frequency || *frequency <= 0.0) return place.bad("sampling frequency", field);
    if (*frequency > maxSamplingFrequency)
        return place.fail("sampling frequency " + common::quoted(field) + " is above " +
                          numbers::formatShortest(maxSamplingFrequency) + " samples per second");
    header.samplingFrequency = *frequency;
    if (slash == std::string_view::npos) return success();

    std::string_view counterText;
    std::optional<std::string_view> baseText;
    if (!splitParenthesized(field.substr(slash + 1), baseCounterOpen, counterText, baseText))
        return place.bad("counter frequency", field);
    const std::optional<double> counter = numbers::readDecimal(counterText);
    if (!counter || *counter <= 0.0) return place.bad("counter frequency", field);
    header.counterFrequency = *counter;
    if (baseText) {
        const std::optional<double> base = numbers::readDecimal(*baseText);
        if (!base) return place.bad("base counter value", field);
        header.baseCounter = *base;
    }
    return success();
}

// `name/N`: the name, and N segments (0 for a single-segment record).
Result<std::int64_t> parseRecordName(std::string_view field, const LinePlace& place,
                                     RecordHeader& header) {
    const std::size_t slash = field.find(segmentMark);
    header.recordName = std::string(field.substr(0, slash));
    // 0 can stand for "no segments given" because a count that is written out must be at least 1.
    if (slash == std::string_view::npos) return success(std::int64_t{0});
    const std::optional<std::int64_t> count = numbers::readInteger64(field.substr(slash + 1));
    // Only a field that starts with the slash, such as "/3", has an empty name here, as a field is
    // never empty.
    if (header.recordName.empty() || !count || *count < 1)
        return place.bad("number of segments", field);
    return success(*count);
}

// The record line; gives the number of signal lines that must follow, or of
// segment lines in a master header (segmentCount).
Result<std::int64_t> parseRecordLine(std::string_view line, const LinePlace& place,
                                     RecordHeader& header, std::int64_t& segmentCount) {
    // The fields are told apart by position alone: name, number of signals, frequency, sample
    // count, base time, base date. All after the second may be missing, but only from the end of
    // the line.
    FieldCursor fields(line);
    // The line is not blank, so it has a first field.
    const Result<std::int64_t> segments = parseRecordName(*fields.next(), place, header);
    if (!segments) return failure(segments.error);
    segmentCount = *segments;
    // Checked before the name goes any further; the messages below do not quote it.
    if (const Status clean = checkText(header.recordName, "record name", place); !clean)
        return failure(clean.error);

    const std::optional<std::string_view> signalCountText = fields.next();
    if (!signalCountText) return place.fail("no number of signals after the record name");
    const std::optional<std::int64_t> signalCount = numbers::readInteger64(*signalCountText);
    // 0 signals is a valid count, and then no signal line may follow.
    if (!signalCount || *signalCount < 0) return place.bad("number of signals", *signalCountText);

    if (const auto frequency = fields.next()) {
        const Status parsed = parseFrequencyField(*frequency, place, header);
        if (!parsed) return failure(parsed.error);
    }
    if (const auto sampleCountText = fields.next()) {
        const std::optional<std::int64_t> count = numbers::readInteger64(*sampleCountText);
        // When the field is missing, the header's own initial count stays; FrameReader takes the
        // length from the signal files when the count is 0.
        if (!count || *count < 0 || *count > maxSampleNumber)
            return place.bad("sample count", *sampleCountText);
        header.sampleCount = *count;
    }
    // Time and date are kept as text and not interpreted here.
    if (const auto baseTime = fields.next()) header.baseTime = std::string(*baseTime);
    if (const auto baseDate = fields.next()) header.baseDate = std::string(*baseDate);
    if (const auto extra = fields.next())
        return place.fail("unexpected " + common::quoted(*extra) + " after the base date");
    return success(*signalCount);
}

// The digits at the front of text, removed from it.
std::string_view takeDigits(std::string_view& text) {
    // A sign is not a digit and stays in text, so numbers taken this way are never negative and
    // the callers test only the upper bound where 0 is allowed. The digits stay valid after
    // remove_prefix, which moves the view and not the characters.
    std::size_t count = 0;
    while (count < text.size() && numbers::isDecimalDigit(text[count])) ++count;
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// `format[xN][:skew][+offset]`
Status parseFormatField(std::string_view field, const LinePlace& place, SignalSpec& signal) {
    // rest shrinks from the front as each part is taken. "16x4:2+512" gives format 16, 4 samples
    // per frame, skew 2 and byte offset 512. The parts are looked for in this order only, while
    // messages quote the whole field.
    std::string_view rest = field;
    const std::optional<int> code = numbers::readInteger(takeDigits(rest));
    if (!code) return place.bad("signal format", field);
    signal.format = *code;
    if (!rest.empty() && rest.front() == samplesPerFrameMark) {
        rest.remove_prefix(1);
        const std::optional<int> perFrame = numbers::readInteger(takeDigits(rest));
        if (!perFrame || *perFrame < 1 || *perFrame > maxSamplesPerFrame)
            return place.bad("samples per frame", field);
        signal.samplesPerFrame = *perFrame;
    }
    if (!rest.empty() && rest.front() == skewMark) {
        rest.remove_prefix(1);
        const std::optional<int> skew = numbers::readInteger(takeDigits(rest));
        if (!skew || *skew > maxSkew) return place.bad("skew", field);
        signal.skew = *skew;
    }
    if (!rest.empty() && rest.front() == byteOffsetMark) {
        rest.remove_prefix(1);
        const std::optional<std::int64_t> offset = numbers::readInteger64(takeDigits(rest));
        if (!offset || *offset > maxSignalBytes) return place.bad("byte offset", field);
        signal.byteOffset = *offset;
    }
    // Catches unknown characters and parts out of order: in "16+512:2" the offset is taken and
    // ":2" is left over.
    if (!rest.empty()) return place.bad("signal format", field);
    // FrameReader::open takes a format that findSignalFormat does not know for a null signal. That
    // holds only because every other unknown code is refused here.
    if (!findSignalFormat(signal.format) && signal.format != nullSignalFormat)
        return place.fail("signal format " + std::to_string(signal.format) + " is not supported");
    return success();
}

// `gain[(baseline)][/units]`; reports whether a baseline was given.
Result<bool> parseGainField(std::string_view field, const LinePlace& place, SignalSpec& signal) {
    // The units are cut off at the first slash before parentheses are looked for, so units may
    // hold slashes or parentheses themselves: "200(0)/mm/s" gives gain 200, baseline 0 and units
    // "mm/s". With nothing after the slash the units stay at their default.
    const std::size_t slash = field.find(unitsMark);
    if (slash != std::string_view::npos && slash + 1 < field.size())
        signal.units = std::string(field.substr(slash + 1));
    std::string_view gainText;
    std::optional<std::string_view> baselineText;
    if (!splitParenthesized(field.substr(0, slash), baselineOpen, gainText, baselineText))
        return place.bad("ADC gain", field);
    const std::optional<double> gain = numbers::readDecimal(gainText);
    if (!gain) return place.bad("ADC gain", field);
    // A gain of 0 is replaced by the default, so a parsed signal never has a gain of 0.
    signal.adcGain = *gain == 0.0 ? defaultAdcGain : *gain;
    // False tells parseSignalLine to take the baseline from the ADC zero, which comes later on the
    // line and is not known yet.
    if (!baselineText) return success(false);
    const std::optional<int> baseline = numbers::readInteger(*baselineText);
    if (!baseline) return place.bad("baseline", field);
    signal.baseline = *baseline;
    return success(true);
}

// Reads a file name, a format and then optional fields by position: gain, five integers, and a
// description that takes the rest of the line.
Result<SignalSpec> parseSignalLine(std::string_view line, const LinePlace& place) {
    FieldCursor fields(line);
    SignalSpec signal;
    signal.fileName = std::string(*fields.next());  // the line is not blank
    if (const Status clean = checkText(signal.fileName, "file name", place); !clean)
        return failure(clean.error);

    const std::optional<std::string_view> formatText = fields.next();
    if (!formatText) return place.fail("no signal format after the file name");
    if (const Status parsed = parseFormatField(*formatText, place, signal); !parsed)
        return failure(parsed.error);

    bool baselineGiven = false;
    if (const auto gainText = fields.next()) {
        const Result<bool> parsed = parseGainField(*gainText, place, signal);
        if (!parsed) return failure(parsed.error);
        baselineGiven = *parsed;
    }
    struct IntegerField {
        const char* name;
        int* target;
    };
    // The order of this table is the order of the fields on the line. The targets point into
    // signal, which must stay in place until the loop is done.
    const IntegerField integerFields[] = {
        {"ADC resolution", &signal.adcResolution}, {"ADC zero", &signal.adcZero},
        {"initial value", &signal.initialValue},   {"checksum", &signal.checksum},
        {"block size", &signal.blockSize},
    };
    for (const IntegerField& integerField : integerFields) {
        const std::optional<std::string_view> text = fields.next();
        // The line has ended, so the remaining fields keep their defaults and the description
        // below is empty.
        if (!text) break;
        const std::optional<int> value = numbers::readInteger(*text);
        // A word here is an error, not the start of a description: the description can begin only
        // after all five integers.
        if (!value) return place.bad(integerField.name, *text);
        *integerField.target = *value;
    }
    signal.description = std::string(fields.rest());
    // trailingBlanks looks at the whole line, so without a description it would give the blanks
    // after the last number.
    if (!signal.description.empty())
        signal.descriptionTrailer = std::string(fields.trailingBlanks());
    if (const Status clean = checkText(signal.units, "units", place); !clean)
        return failure(clean.error);
    if (const Status clean = checkText(signal.description, "description", place); !clean)
        return failure(clean.error);
    // Must come after the integer fields, which set adcZero. With an ADC zero of 1024, a gain
    // field of "200" gives baseline 1024, while "200(0)" keeps baseline 0.
    if (!baselineGiven) signal.baseline = signal.adcZero;
    return success(std::move(signal));
}

// `name nsamp` of a master header.
Result<SegmentSpec> parseSegmentLine(std::string_view line, const LinePlace& place) {
    FieldCursor fields(line);
    SegmentSpec segment;
    segment.recordName = std::string(*fields.next());  // the line is not blank
    if (const Status clean = checkText(segment.recordName, "segment name", place); !clean)
        return failure(clean.error);
    const std::optional<std::string_view> countText = fields.next();
    if (!countText) return place.fail("no sample count after the segment name");
    const std::optional<std::int64_t> count = numbers::readInteger64(*countText);
    // A segment of 0 samples is accepted.
    if (!count || *count < 0 || *count > maxSampleNumber)
        return place.bad("segment sample count", *countText);
    segment.sampleCount = *count;
    if (const auto extra = fields.next())
        return place.fail("unexpected " + common::quoted(*extra) +
                          " after the segment's sample count");
    return success(std::move(segment));
}

bool isBlankLine(std::string_view line) {
    // A line without any characters is blank as well.
    for (char c : line)
        if (!isBlank(c)) return false;
    return true;
}

// The comment text of a line whose first non-blank character is '#'.
std::optional<std::string_view> commentOf(std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == line.size() || line[pos] != commentMark) return std::nullopt;
    // Blanks after the mark belong to the comment, so formatHeader can write the mark and this
    // text back unchanged. A lone "#" gives an empty comment, not nullopt.
    std::string_view text = line.substr(pos + 1);
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

// The samples of all signals of all frames, at the widest sample of any
// format, stay countable in bytes: a sample count from the header is trusted
// as the record's length, and positions in the signal files follow from it.
// A signal of several samples a frame is read at that many times the frame
// rate, which stays within the bound of any sampling frequency.
Status checkFramesFit(const RecordHeader& header, const LinePlace& recordLine) {
    constexpr std::int64_t widestSampleBytes = 4;
    std::int64_t frameSamples = 0;
    int mostPerFrame = 1;
    for (const SignalSpec& signal : header.signals) {
        frameSamples += std::max(1, signal.samplesPerFrame);
        mostPerFrame = std::max(mostPerFrame, signal.samplesPerFrame);
    }
    // A header without signals, such as a master header, counts as one sample per frame, which
    // also keeps the divisor below from being 0. Two signals of 1 and 4 samples per frame give 5
    // samples, or 20 bytes.
    const std::int64_t frameBytes = std::max<std::int64_t>(1, frameSamples) * widestSampleBytes;
    // Divides the limit instead of multiplying the count, since the product could overflow 64 bits
    // before it was compared.
    if (header.sampleCount > maxSignalBytes / frameBytes)
        return recordLine.fail("sample count " + std::to_string(header.sampleCount) +
                               " with frames of " + std::to_string(frameSamples) +
                               " samples is more than the signal files can address");
    // A 360 Hz record with a signal of 4 samples a frame is tested as 1440 samples per second.
    if (header.samplingFrequency * mostPerFrame > maxSamplingFrequency)
        return recordLine.fail(
            "sampling frequency " + numbers::formatShortest(header.samplingFrequency) + " with " +
            std::to_string(mostPerFrame) + " samples a frame is above " +
            numbers::formatShortest(maxSamplingFrequency) + " samples per second");
    return success();
}

}  // namespace

// Fails on the first line that does not parse, or at the end when lines are missing. A header is
// returned only when the lines present match the counts declared.
Result<RecordHeader> parseHeader(std::string_view text, const std::string& sourceName) {
    RecordHeader header;
    std::optional<std::int64_t> signalCount;  // set once the record line is read
    std::int64_t segmentCount = 0;            // segment lines instead of signal lines when > 0
    int lineNumber = 0;
    int recordLineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line feed. start then becomes size + 1 and ends the loop; a
        // text that does end in a line feed yields no extra empty line.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Comments and blank lines are counted too, so the numbers in messages match what an
        // editor shows.
        ++lineNumber;
        const LinePlace place{sourceName, lineNumber};

        // Comments are recognised anywhere, even before the record line, and kept in order but
        // without their place among the other lines.
        if (const auto comment = commentOf(line)) {
            header.comments.emplace_back(*comment);
            continue;
        }
        if (isBlankLine(line)) continue;
        if (!signalCount) {
            const Result<std::int64_t> count = parseRecordLine(line, place, header, segmentCount);
            if (!count) return failure(count.error);
            signalCount = *count;
            // Room for the signal lines the record line declares, up to a
            // bound: a count that the lines do not bear out reserves little.
            if (segmentCount == 0)
                header.signals.reserve(
                    static_cast<std::size_t>(std::min(*count, signalLinesReserved)));
            recordLineNumber = lineNumber;
            continue;
        }
        if (segmentCount > 0) {
            // Tested before the line is parsed, so a surplus line is reported as such whatever it
            // holds.
            if (static_cast<std::int64_t>(header.segments.size()) == segmentCount)
                return place.fail("more segment lines than the " + std::to_string(segmentCount) +
                                  " that line " + std::to_string(recordLineNumber) + " declares");
            Result<SegmentSpec> segment = parseSegmentLine(line, place);
            if (!segment) return failure(segment.error);
            header.segments.push_back(std::move(*segment));
            continue;
        }
        if (static_cast<std::int64_t>(header.signals.size()) == *signalCount)
            return place.fail("more signal lines than the " + std::to_string(*signalCount) +
                              " that line " + std::to_string(recordLineNumber) + " declares");
        Result<SignalSpec> signal = parseSignalLine(line, place);
        if (!signal) return failure(signal.error);
        header.signals.push_back(std::move(*signal));
    }
    // Reached by an empty text or one of only blanks and comments. Below this test signalCount can
    // be dereferenced.
    if (!signalCount) return failure(sourceName + ": no record line");
    // Waits for the whole text because the frame size is the sum over all signal lines; the
    // message still points at the record line, where the count and frequency stand.
    if (const Status fits = checkFramesFit(header, {sourceName, recordLineNumber}); !fits)
        return failure(fits.error);
    if (segmentCount > 0) {
        if (static_cast<std::int64_t>(header.segments.size()) != segmentCount)
            return failure(sourceName + ":" + std::to_string(recordLineNumber) + ": declares " +
                           std::to_string(segmentCount) + " segments, but " +
                           std::to_string(header.segments.size()) + " segment lines follow");
        // A master header has no signal lines, so signals stays empty and the declared count is
        // kept on its own for formatHeader to write.
        header.declaredSignalCount = *signalCount;
        return success(std::move(header));
    }
    // Surplus lines were refused in the loop, so a difference here means too few.
    if (static_cast<std::int64_t>(header.signals.size()) != *signalCount)
        return failure(sourceName + ":" + std::to_string(recordLineNumber) + ": declares " +
                       std::to_string(*signalCount) + " signals, but " +
                       std::to_string(header.signals.size()) + " signal lines follow");
    return success(std::move(header));
}

// signal must be a valid index into header.signals; it is shown counting from 0.
std::string signalName(const RecordHeader& header, std::size_t signal) {
    const std::string& description = header.signals[signal].description;
    return "signal " + std::to_string(signal) +
           (description.empty() ? "" : " (" + description + ")");
}

std::string formatHeader(const RecordHeader& header) {
    // The presence of segments alone decides between the two kinds of header, and with it where
    // the number of signals comes from.
    const bool multiSegment = !header.segments.empty();
    std::string text = header.recordName;
    if (multiSegment) text += segmentMark + std::to_string(header.segments.size());
    text += " " +
            std::to_string(multiSegment ? header.declaredSignalCount
                                        : static_cast<std::int64_t>(header.signals.size())) +
            " " + numbers::formatShortest(header.samplingFrequency);
    // The base counter has a place only in parentheses after a counter frequency, so without the
    // latter it is not written.
    if (header.counterFrequency > 0.0) {
        text += counterMark + numbers::formatShortest(header.counterFrequency);
        if (header.baseCounter != 0.0)
            text += baseCounterOpen + numbers::formatShortest(header.baseCounter) + groupClose;
    }
    // Written even when 0, because a base time after it is recognised by position.
    text += " " + std::to_string(header.sampleCount);
    if (!header.baseTime.empty()) {
        text += " " + header.baseTime;
        // A date without a time is left out: parseRecordLine would read it as the time.
        if (!header.baseDate.empty()) text += " " + header.baseDate;
    }
    text += "\n";

    for (const SegmentSpec& segment : header.segments)
        text += segment.recordName + " " + std::to_string(segment.sampleCount) + "\n";
    for (const SignalSpec& signal : header.signals) {
        text += signal.fileName + " " + std::to_string(signal.format);
        // Values of 1 sample per frame, no skew and no offset are left out. The order of the three
        // parts must stay the one parseFormatField expects.
        if (signal.samplesPerFrame != 1)
            text += samplesPerFrameMark + std::to_string(signal.samplesPerFrame);
        if (signal.skew != 0) text += skewMark + std::to_string(signal.skew);
        if (signal.byteOffset != 0) text += byteOffsetMark + std::to_string(signal.byteOffset);
        text += " " + numbers::formatShortest(signal.adcGain);
        // A missing baseline is read back as the ADC zero, so only a different one needs writing:
        // ADC zero 1024 with baseline 0 and gain 200 gives "200(0)".
        if (signal.baseline != signal.adcZero)
            text += baselineOpen + std::to_string(signal.baseline) + groupClose;
        if (signal.units != defaultUnits) text += unitsMark + signal.units;
        // All five are written even when 0, since the description is recognised only after them.
        for (int value : {signal.adcResolution, signal.adcZero, signal.initialValue,
                          signal.checksum, signal.blockSize})
            text += " " + std::to_string(value);
        if (!signal.description.empty()) text += " " + signal.description;
        text += "\n";
    }
    for (const std::string& comment : header.comments) text += commentMark + comment + "\n";
    return text;
}

// The sum of the samples modulo 65536, read as a signed 16-bit number from -32768 to 32767. The
// order of the samples does not matter, and no samples give 0.
int checksum16(const std::vector<int>& samples) {
    constexpr unsigned lowSixteenBits = 0xFFFFu;
    constexpr unsigned signBit = 0x8000u;
    unsigned sum = 0;
    // Unsigned arithmetic wraps where a sum of ints could overflow, and the cast keeps the low 16
    // bits of negative samples: -1 adds 0xFFFF.
    for (int sample : samples) sum = (sum + static_cast<unsigned>(sample)) & lowSixteenBits;
    // Flipping the sign bit and subtracting its value extends the sign: 0xFFFF becomes 0x7FFF, and
    // 32767 - 32768 = -1. Samples 32767 and 1 sum to 0x8000, which becomes 0 - 32768 = -32768.
    return static_cast<int>(sum ^ signBit) - static_cast<int>(signBit);
}

}  // namespace record
