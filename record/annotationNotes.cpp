// Reading the file's notes and rescaling times.
#include "record/annotationNotes.h"

#include "common/messageText.h"
#include "numbers/decimalText.h"
#include "record/timeString.h"

#include <cmath>
#include <string_view>

namespace record {

using common::failure;
using common::Result;
using common::success;

namespace {

constexpr std::string_view fileNoteMark = "## ";
constexpr std::string_view timeResolutionNote = "## time resolution:";

// The note's text without the NUL bytes that writers often end it with.
std::string_view noteText(const Annotation& note) {
    std::string_view text = note.aux;
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool isFileNote(const Annotation& annotation) {
    return annotation.code == annotationCode::note && annotation.sample == 0 &&
           noteText(annotation).substr(0, fileNoteMark.size()) == fileNoteMark;
}

Result<std::optional<double>> timeResolutionOf(const Annotation& note,
                                               const std::string& sourceName) {
    const std::string_view text = noteText(note);
    if (text.substr(0, timeResolutionNote.size()) != timeResolutionNote)
        return success(std::optional<double>());
    const std::string_view number = trimBlanks(text.substr(timeResolutionNote.size()));
    const std::optional<double> resolution = numbers::readDecimal(number);
    if (!resolution || !(*resolution > 0.0) || !std::isfinite(*resolution))
        return failure(sourceName + ": bad time resolution " + common::quoted(number));
    return success(std::optional<double>(*resolution));
}

Result<std::int64_t> rescaleAnnotationTime(std::int64_t time, double timeResolution,
                                           double recordFrequency) {
    const long double scaled = static_cast<long double>(time) * recordFrequency / timeResolution;
    const long double rounded = std::floor(scaled + 0.5L);
    if (!(rounded <= static_cast<long double>(maxSampleNumber)) || rounded < 0.0L)
        return failure("annotation time " + std::to_string(time) + " at " +
                       numbers::formatShortest(timeResolution) +
                       " ticks per second is out of range");
    return success(static_cast<std::int64_t>(rounded));
}

Result<std::vector<Annotation>> applyAnnotationNotes(std::vector<Annotation> annotations,
                                                     double recordFrequency,
                                                     const std::string& sourceName) {
    std::optional<double> resolution;
    std::size_t notes = 0;
    while (notes < annotations.size() && isFileNote(annotations[notes])) {
        const Result<std::optional<double>> given =
            timeResolutionOf(annotations[notes], sourceName);
        if (!given) return failure(given.error);
        if (*given) resolution = *given;
        ++notes;
    }
    annotations.erase(annotations.begin(),
                      annotations.begin() + static_cast<std::ptrdiff_t>(notes));
    if (!resolution || *resolution == recordFrequency) return success(std::move(annotations));
    for (Annotation& annotation : annotations) {
        const Result<std::int64_t> sample =
            rescaleAnnotationTime(annotation.sample, *resolution, recordFrequency);
        if (!sample) return failure(sourceName + ": " + sample.error);
        annotation.sample = *sample;
    }
    return success(std::move(annotations));
}

}  // namespace record
