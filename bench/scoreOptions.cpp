#include "bench/scoreOptions.h"

#include "common/optionReader.h"

namespace bench {

namespace {

// The options, in the order of the table below.
enum Given : std::size_t { logs, joint };

const common::OptionTable optionTable = {{{"--logs"}, {"--joint", common::OptionValues::none}},
                                         {},
                                         true};

}  // namespace

const char* const scoreHelpText =
    "usage: fiducialscore --logs FOLDER [--joint] RECORD...\n"
    "Scores where stlog --method adaptive puts the QRS onset and end (J), and the ST\n"
    "deviation it reads, against a cardiologist's marks, next to the database's\n"
    "delineator and a second cardiologist (bench/fiducials.sh runs stlog first).\n"
    "  --logs FOLDER  the logs: RECORD.sN.csv of the run on signal N alone, for each\n"
    "                 of the record's signals\n"
    "  --joint        RECORD.joint.csv too, the run on all signals\n"
    "  -h, --help     this text\n"
    "Records and their marks (RECORD.q1c, needed; .q2c, .pu0, .pu1, .pu where they\n"
    "exist) are found through WFDB.\n";

common::Result<ScoreOptions> parseScoreOptions(const std::vector<std::string>& arguments) {
    const common::Result<common::GivenOptions> read = common::readOptions(arguments, optionTable);
    if (!read) return common::failureOf(read);
    ScoreOptions options;
    options.helpWanted = read->helpWanted;
    if (options.helpWanted) return common::success(std::move(options));
    const std::optional<std::string> folder = read->options[logs].value();
    if (!folder) return common::missingOption("log folder", "--logs FOLDER");
    if (read->operands.empty()) return common::missingOption("record", "RECORD...");
    options.logFolder = *folder;
    options.joint = read->options[joint].given;
    options.records = read->operands;
    return common::success(std::move(options));
}

}  // namespace bench
