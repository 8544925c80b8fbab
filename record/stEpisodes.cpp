/*
 * Translates ST episodes to annotations and back. When writing, an episode becomes two or three
 * annotations whose texts share one tag, and the whole list is then sorted by sample. When
 * reading, each text goes through a strict parser, and a single pass over the annotations keeps at
 * most one episode open for the wanted signal. Onsets open it, extremes refine it, and ends close
 * it. That pass does no sorting, so its result depends on annotations arriving in time order.
 */
#include "record/stEpisodes.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace record {

namespace {

enum class MarkKind { onset, extreme, end };

struct EpisodeMark {
    MarkKind kind = MarkKind::onset;
    int signal = 0;
    StDirection direction = StDirection::elevation;
    int microvolts = 0;  // extremes only, signed
};

char signChar(StDirection direction) { return direction == StDirection::elevation ? '+' : '-'; }

// Leaves direction untouched when the character is no sign. markOf may therefore fill part of a
// mark before a shape fails, which does no harm because a mark is returned only after a whole
// shape has matched.
bool signOf(char c, StDirection& direction) {
    if (c != '+' && c != '-') return false;
    direction = c == '+' ? StDirection::elevation : StDirection::depression;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writers often count a terminating NUL in the text's length.
std::string_view withoutTrailingNuls(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

// "(ST0+", "AST0-150" or "ST1+)"; nothing for any other text.
std::optional<EpisodeMark> markOf(std::string_view text) {
    text = withoutTrailingNuls(text);
    EpisodeMark mark;
    // The exact length keeps the signal to one digit: "(ST10+" has six characters and matches no
    // shape.
    if (text.size() == 5 && text.substr(0, 3) == "(ST" && isDigit(text[3]) &&
        signOf(text[4], mark.direction)) {
        mark.kind = MarkKind::onset;
        mark.signal = text[3] - '0';
        return mark;
    }
    if (text.size() == 5 && text.substr(0, 2) == "ST" && isDigit(text[2]) &&
        signOf(text[3], mark.direction) && text[4] == ')') {
        mark.kind = MarkKind::end;
        mark.signal = text[2] - '0';
        return mark;
    }
    // Five characters precede the magnitude, so the length bounds allow one to six digits. The
    // largest value is 999999, which fits an int, so the conversion below cannot overflow.
    // "AST0-150" has eight characters and gives -150.
    if (text.size() >= 6 && text.size() <= 11 && text.substr(0, 3) == "AST" && isDigit(text[3]) &&
        signOf(text[4], mark.direction) && std::all_of(text.begin() + 5, text.end(), isDigit)) {
        mark.kind = MarkKind::extreme;
        mark.signal = text[3] - '0';
        // atoi needs a terminated string, which a string_view does not promise, hence the copy.
        const int magnitude = std::atoi(std::string(text.substr(5)).c_str());
        mark.microvolts = mark.direction == StDirection::elevation ? magnitude : -magnitude;
        return mark;
    }
    return std::nullopt;
}

Annotation stChangeAt(std::int64_t sample, std::string text) {
    Annotation annotation;
    annotation.sample = sample;
    annotation.code = annotationCode::stChange;
    annotation.aux = std::move(text);
    return annotation;
}

}  // namespace

std::vector<Annotation> stEpisodeAnnotations(const std::vector<StEpisode>& episodes) {
    std::vector<Annotation> marks;
    for (const StEpisode& episode : episodes) {
        // markOf reads a single digit, so a negative or two-digit signal would give a text that
        // could not be read back.
        if (episode.signal < 0 || episode.signal > 9) continue;
        // For a depression in signal 0 the tag is "ST0-", which yields "(ST0-", "AST0-150" and
        // "ST0-)".
        const std::string tag = "ST" + std::to_string(episode.signal) + signChar(episode.direction);
        marks.push_back(stChangeAt(episode.onsetSample, "(" + tag));
        if (episode.extremeSample)
            marks.push_back(
                stChangeAt(*episode.extremeSample,
                           "A" + tag + std::to_string(std::abs(episode.extremeMicrovolts))));
        marks.push_back(stChangeAt(episode.endSample, tag + ")"));
    }
    // Stability matters when an episode's marks share a sample: an end moved before its own onset
    // would leave that episode open when read back.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Annotation& a, const Annotation& b) { return a.sample < b.sample; });
    return marks;
}

std::optional<int> stMarkSignal(const Annotation& annotation) {
    if (annotation.code != annotationCode::stChange) return std::nullopt;
    const std::optional<EpisodeMark> mark = markOf(annotation.aux);
    if (!mark) return std::nullopt;
    return mark->signal;
}

std::vector<StEpisode> stEpisodesOfSignal(const std::vector<Annotation>& annotations, int signal,
                                          std::int64_t recordEndSample) {
    std::vector<StEpisode> episodes;
    std::optional<StEpisode> open;
    // Counts marks of the wanted signal only, so marks of other signals do not use up the one
    // chance to open an episode at sample 0.
    bool anyMarkSeen = false;
    for (const Annotation& annotation : annotations) {
        if (annotation.code != annotationCode::stChange) continue;
        const std::optional<EpisodeMark> mark = markOf(annotation.aux);
        if (!mark || mark->signal != signal) continue;
        // A mark other than an onset, with no episode open, belongs to an
        // episode that was under way before the file begins (only once: later
        // such marks are stray).
        if (mark->kind != MarkKind::onset && !open && !anyMarkSeen) {
            open = StEpisode{};
            open->signal = signal;
            open->direction = mark->direction;
            open->onsetSample = 0;
        }
        // Set after the test above, so the first mark can still pass it. If the first mark is an
        // end at 500, the episode runs from 0 to 500; another end at 900 with nothing open is then
        // dropped.
        anyMarkSeen = true;
        switch (mark->kind) {
            case MarkKind::onset:
                if (open) {  // an onset without the end of the one before: that one ends here
                    open->endSample = annotation.sample;
                    episodes.push_back(*open);
                }
                open = StEpisode{};
                open->signal = signal;
                open->direction = mark->direction;
                open->onsetSample = annotation.sample;
                break;
            case MarkKind::extreme:
                // The first extreme is taken whatever its size, even 0. After that only a strictly
                // larger magnitude replaces it, so the earlier of two equal extremes stays.
                if (open && (!open->extremeSample ||
                             std::abs(mark->microvolts) > std::abs(open->extremeMicrovolts))) {
                    open->extremeSample = annotation.sample;
                    open->extremeMicrovolts = mark->microvolts;
                }
                break;
            case MarkKind::end:
                if (open) {
                    open->endSample = annotation.sample;
                    episodes.push_back(*open);
                    open.reset();
                }
                break;
        }
    }
    if (open) {
        // An end before the onset is ruled out: with an onset at 900 and a recordEndSample of 0,
        // the episode ends at 900 with no length.
        open->endSample = std::max(recordEndSample, open->onsetSample);
        episodes.push_back(*open);
    }
    return episodes;
}

}  // namespace record
