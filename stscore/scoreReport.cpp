#include "stscore/scoreReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stscore {

namespace {

// Rounded to the nearest thousandth of a second.
std::int64_t milliseconds(std::int64_t samples, double samplingFrequency) {
    return std::llround(static_cast<double>(samples) * 1000.0 / samplingFrequency);
}

std::string twoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string threeDigits(std::int64_t value) {
    return (value < 10 ? "00" : value < 100 ? "0" : "") + std::to_string(value);
}

std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string countOf(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string reasonText(const EpisodeJudgement& judgement) {
    if (judgement.byHalf && judgement.byExtreme) return "yes: half, extreme";
    if (judgement.byHalf) return "yes: half";
    if (judgement.byExtreme) return "yes: extreme";
    return "no";
}

std::string episodeRows(const std::vector<EpisodeJudgement>& judgements, double frequency) {
    if (judgements.empty()) return "  none\n";
    std::string rows = "    #  onset        end          duration s   covered s  matched\n";
    int number = 0;
    for (const EpisodeJudgement& judgement : judgements) {
        const ScoredEpisode& episode = judgement.episode;
        rows += padLeft(std::to_string(++number), 5) + "  " +
                padRight(formatClockTime(episode.onset, frequency), 11) + "  " +
                padRight(formatClockTime(episode.end, frequency), 11) + "  " +
                padLeft(formatSeconds(episode.end - episode.onset, frequency), 10) + "  " +
                padLeft(formatSeconds(judgement.covered, frequency), 10) + "  " +
                reasonText(judgement) + "\n";
    }
    return rows;
}

std::string figureRow(const char* name, const std::string& part, const std::string& whole,
                      const char* unit, const std::string& percent) {
    return padRight(name, 13) + padLeft(part, 11) + " / " + padRight(whole + unit, 13) +
           padLeft(percent, 6) + "\n";
}

}  // namespace

std::string formatSeconds(std::int64_t samples, double samplingFrequency) {
    const std::int64_t ms = milliseconds(samples, samplingFrequency);
    const std::string sign = ms < 0 ? "-" : "";
    const std::int64_t magnitude = std::llabs(ms);
    return sign + std::to_string(magnitude / 1000) + "." + threeDigits(magnitude % 1000);
}

std::string formatClockTime(std::int64_t sample, double samplingFrequency) {
    const std::int64_t ms = std::max<std::int64_t>(milliseconds(sample, samplingFrequency), 0);
    const std::int64_t seconds = ms / 1000;
    return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" +
           twoDigits(seconds % 60) + "." + threeDigits(ms % 1000);
}

std::string formatPercent(std::int64_t part, std::int64_t whole) {
    if (whole == 0) return "n/a";
    const std::int64_t tenths =
        std::llround(static_cast<double>(part) * 1000.0 / static_cast<double>(whole));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string formatSummaryLine(const ScoreFigures& figures, double samplingFrequency) {
    const std::string overlap = formatSeconds(figures.overlapSamples, samplingFrequency);
    return "episode Se " + std::to_string(figures.detectedReference) + "/" +
           std::to_string(figures.reference.size()) + " +P " + std::to_string(figures.matchedTest) +
           "/" + std::to_string(figures.test.size()) + ", duration Se " + overlap + "/" +
           formatSeconds(figures.referenceSamples, samplingFrequency) + " s +P " + overlap + "/" +
           formatSeconds(figures.testSamples, samplingFrequency) + " s";
}

std::string formatReport(const ReportContext& context, const ScoreFigures& figures) {
    const double frequency = context.samplingFrequency;
    const auto referenceCount = static_cast<std::int64_t>(figures.reference.size());
    const auto testCount = static_cast<std::int64_t>(figures.test.size());
    std::string text =
        "record " + context.recordName + ", signal " + std::to_string(context.signal);
    if (!context.signalDescription.empty()) text += " (" + context.signalDescription + ")";
    text += ", scored from " + formatClockTime(context.startSample, frequency) + " (sample " +
            std::to_string(context.startSample) + ")";
    if (context.endSample)
        text += " to " + formatClockTime(*context.endSample, frequency) + " (sample " +
                std::to_string(*context.endSample) + ")";
    text += "\n";
    text += "reference " + context.referencePath + ": " +
            countOf(referenceCount, "episode", "episodes") + ", " +
            formatSeconds(figures.referenceSamples, frequency) + " s\n";
    text += "test      " + context.testPath + ": " + countOf(testCount, "episode", "episodes") +
            ", " + formatSeconds(figures.testSamples, frequency) + " s\n";
    text += "\nreference episodes, each against the test episodes (sensitivity):\n";
    text += episodeRows(figures.reference, frequency);
    text += "\ntest episodes, each against the reference episodes (positive predictivity):\n";
    text += episodeRows(figures.test, frequency);
    text += "\n" + padRight("", 13) + padLeft("matched", 11) + " / " + padRight("total", 13) +
            padLeft("%", 6) + "\n";
    text += figureRow("episode Se", std::to_string(figures.detectedReference),
                      std::to_string(referenceCount), "",
                      formatPercent(figures.detectedReference, referenceCount));
    text += figureRow("episode +P", std::to_string(figures.matchedTest), std::to_string(testCount),
                      "", formatPercent(figures.matchedTest, testCount));
    const std::string overlap = formatSeconds(figures.overlapSamples, frequency);
    text += figureRow("duration Se", overlap, formatSeconds(figures.referenceSamples, frequency),
                      " s", formatPercent(figures.overlapSamples, figures.referenceSamples));
    text += figureRow("duration +P", overlap, formatSeconds(figures.testSamples, frequency), " s",
                      formatPercent(figures.overlapSamples, figures.testSamples));
    text += "\n" + formatSummaryLine(figures, frequency) + "\n";
    return text;
}

}  // namespace stscore
