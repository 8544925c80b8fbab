// fiducialscore: where stlog --method adaptive puts the QRS onset and end
// (J), and the ST deviation it reads, against a cardiologist's marks, next to
// the database's delineator and a second cardiologist. The bench
// (bench/fiducials.sh) runs stlog and hands this the logs.
//
//   fiducialscore --logs FOLDER [--joint] RECORD...
//
// Records, and their annotation files, are found through WFDB. Per record:
// RECORD.q1c (needed), RECORD.q2c, .pu0, .pu1, .pu where they exist, and in
// FOLDER the logs RECORD.sN.csv of the runs on signal N alone (each of the
// record's signals) and with --joint RECORD.joint.csv, the run on all signals.
#include "bench/beatLog.h"
#include "bench/errorSummary.h"
#include "bench/fiducialErrors.h"
#include "bench/markMatching.h"
#include "bench/qrsMarks.h"
#include "bench/scoreOptions.h"
#include "bench/scoreTable.h"
#include "common/exitStatus.h"
#include "common/toolFailure.h"
#include "record/annotationFile.h"
#include "record/recordSearch.h"
#include "record/signalReader.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* toolName = "fiducialscore";

common::Result<std::string> readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return common::failure("cannot open " + path);
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return common::failure("cannot read " + path);
    return common::success(text.str());
}

using Marks = std::vector<bench::QrsMark>;

// The marks of an annotator on each channel it has (an empty list for one it
// lacks); none when the record has no such file.
common::Result<std::optional<std::vector<Marks>>> marksOf(const std::string& record,
                                                          const std::string& annotator,
                                                          int channels,
                                                          const std::vector<std::string>& folders) {
    if (!record::locateRecordFile(record, "." + annotator, folders))
        return common::success(std::optional<std::vector<Marks>>());
    const common::Result<record::AnnotationFile> file =
        record::readAnnotationFile(record, annotator, folders);
    if (!file) return common::failureOf(file);
    std::vector<Marks> marks;
    for (int chan = 0; chan < channels; ++chan)
        marks.push_back(bench::qrsMarks(file->annotations, chan));
    return common::success(std::optional<std::vector<Marks>>(std::move(marks)));
}

// What every record adds to the pooled figures.
struct Pool {
    std::vector<std::string> sources;  // in the order first seen
    std::map<std::string, bench::SourceErrors> errors;
    std::map<std::string, int> marked;
    std::map<std::string, std::vector<bench::LeadSt>> leads;
    int leftOut = 0;  // marked beats not of the kinds that build our average

    void add(const std::string& source, int markedBeats, const bench::SourceErrors& e) {
        if (!errors.count(source)) sources.push_back(source);
        bench::addErrors(errors[source], e);
        marked[source] += markedBeats;
    }
};

common::Result<std::string> scoreRecord(const std::string& name,
                                        const bench::ScoreOptions& arguments,
                                        const std::vector<std::string>& folders, Pool& pool) {
    const common::Result<record::OpenedRecord> opened = record::openRecord(name, folders);
    if (!opened) return common::failureOf(opened);
    const double frequency = opened->header.samplingFrequency;
    const int signals = static_cast<int>(opened->header.signals.size());
    common::Result<record::SignalReader> reader = record::SignalReader::open(*opened);
    if (!reader) return common::failureOf(reader);
    std::vector<int> all;
    for (int s = 0; s < signals; ++s) all.push_back(s);
    const common::Result<record::DigitalWindow> digital =
        reader->readDigital(all, 0, reader->length());
    if (!digital) return common::failureOf(digital);
    const record::PhysicalWindow raw = record::toPhysical(opened->header, *digital);

    const auto q1c = marksOf(name, "q1c", 1, folders);
    if (!q1c) return common::failureOf(q1c);
    if (!*q1c) return common::failure(name + ": no annotation file " + name + ".q1c");

    std::vector<std::vector<bench::LogRow>> perSignal;
    for (int s = 0; s < signals; ++s) {
        const std::string path =
            arguments.logFolder + "/" + name + ".s" + std::to_string(s) + ".csv";
        const common::Result<std::string> text = readText(path);
        if (!text) return common::failureOf(text);
        const auto rows = bench::parseBeatLog(*text, s, path);
        if (!rows) return common::failureOf(rows);
        perSignal.push_back(bench::rowsOfSignal(*rows, s));
    }
    // The labels are the beat annotator's, as the log of signal 0 gives them.
    const Marks marked =
        bench::marksOfNormalBeats((**q1c)[0], perSignal[0], bench::matchBoundSamples(frequency));
    const int leftOut = static_cast<int>((**q1c)[0].size() - marked.size());
    const int count = static_cast<int>(marked.size());
    pool.leftOut += leftOut;

    std::string lines;
    const auto line = [&](const std::string& source, int markedBeats, const bench::SourceErrors& e,
                          const std::string& extra) {
        lines += bench::sourceLine(name, source, markedBeats, e) + extra + "\n";
        pool.add(source, markedBeats, e);
    };
    // Our run(s): each lead scored against the one mark of the beat.
    const auto ours = [&](const std::string& source,
                          const std::vector<std::vector<bench::LogRow>>& leadRows) {
        bench::SourceErrors e;
        std::string extra = " | ST uV";
        for (int s = 0; s < signals; ++s) {
            const bench::SourceErrors lead =
                bench::logErrors(marked, leadRows[static_cast<std::size_t>(s)], frequency,
                                 &raw.values[static_cast<std::size_t>(s)]);
            bench::addErrors(e, lead);
            char text[48];
            if (lead.stMv.empty()) {
                std::snprintf(text, sizeof text, " s%d -", s);
            } else {
                const double m = bench::median(lead.stMv);
                pool.leads[source].push_back(bench::LeadSt{name, s, lead.stMv.size(), m});
                std::snprintf(text, sizeof text, " s%d %+.0f", s, 1000 * m);
            }
            extra += text;
        }
        line(source, count * signals, e, extra);
    };

    ours("ours", perSignal);
    if (arguments.joint) {
        const std::string path = arguments.logFolder + "/" + name + ".joint.csv";
        const common::Result<std::string> text = readText(path);
        if (!text) return common::failureOf(text);
        const auto rows = bench::parseBeatLog(*text, 0, path);
        if (!rows) return common::failureOf(rows);
        std::vector<std::vector<bench::LogRow>> leads;
        for (int s = 0; s < signals; ++s) leads.push_back(bench::rowsOfSignal(*rows, s));
        ours("joint", leads);
    }

    const struct {
        const char* annotator;
        const char* source;
    } peers[] = {{"pu0", "pu0"}, {"pu1", "pu1"}, {"pu", "pu"}, {"q2c", "q2c"}};
    for (const auto& peer : peers) {
        const auto marks = marksOf(name, peer.annotator, signals, folders);
        if (!marks) return common::failureOf(marks);
        if (!*marks) continue;
        // pu marks each channel apart (chan 0 as pu0, chan 1 as pu1); pu0 and
        // the cardiologists' files hold one channel, which the others leave empty.
        std::vector<Marks> channels;
        for (const Marks& m : **marks)
            if (!m.empty()) channels.push_back(m);
        const bench::SourceErrors e = bench::markErrors(marked, channels, frequency);
        // q2c marks only some of q1c's beats: it counts those it has.
        const int peerMarked = peer.source == std::string("q2c") ? count - e.unmatched : count;
        line(peer.source, peerMarked, e, "");
    }
    return common::success(std::move(lines));
}

}  // namespace

int main(int argc, char** argv) {
    const common::Result<bench::ScoreOptions> arguments =
        bench::parseScoreOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments) return common::reportUsageError(toolName, arguments.error);
    if (arguments->helpWanted) {
        const std::string help = bench::scoreHelpText;
        std::fwrite(help.data(), 1, help.size(), stdout);
        return std::fflush(stdout) == 0 ? common::successStatus : common::dataErrorStatus;
    }
    const std::vector<std::string> folders = record::searchFoldersFromEnvironment();
    Pool pool;
    std::string out = bench::tableHead() + " | ST per lead\n";
    for (const std::string& name : arguments->records) {
        const common::Result<std::string> lines = scoreRecord(name, *arguments, folders, pool);
        if (!lines) return common::reportFailure(toolName, lines.error, common::dataErrorStatus);
        out += *lines;
    }
    out += "\npooled over " + std::to_string(arguments->records.size()) + " records; " +
           std::to_string(pool.leftOut) +
           " marked beats left out, not of the kinds that build our average\n" +
           bench::tableHead() + "\n";
    for (const std::string& source : pool.sources)
        out += bench::sourceLine("pooled", source, pool.marked[source], pool.errors[source]) + "\n";
    for (const std::string& source : {std::string("ours"), std::string("joint")})
        if (pool.errors.count(source))
            out += "pooled    " + source + " " + bench::leadsLine(pool.leads[source]) + "\n";
    out += "\n";
    for (const std::string& source : {std::string("ours"), std::string("joint")})
        if (pool.errors.count(source))
            out += bench::goalLines(source, pool.errors[source], pool.leads[source]);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return common::reportFailure(toolName, "cannot write the output", common::dataErrorStatus);
    return common::successStatus;
}
