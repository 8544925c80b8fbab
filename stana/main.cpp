// stana: asks for the four settings, walks the beats of "100.qrs", measures
// each beat's J and ST amplitudes through the sampler, reports the beats whose
// ST level deviates beyond the thresholds, and waits for a key press.
#include "beatformat/beatEntry.h"
#include "beatformat/beatReading.h"
#include "beatformat/beatSlots.h"
#include "common/exitStatus.h"
#include "common/messageText.h"
#include "common/toolFailure.h"
#include "stana/beatDecision.h"
#include "numbers/generalNotation.h"
#include "stana/platform.h"
#include "stana/probeFailure.h"
#include "stana/sampler.h"
#include "stana/settingText.h"
#include "stana/stAnaConfig.h"
#include "stana/usageText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <locale>
#include <optional>
#include <string>

namespace {

using stana::STAnaConfig;

constexpr const char* toolName = "stana";

// The beats screened: the first 100 of the beat file; the rest of a longer file is not read.
constexpr std::int64_t beatFileReadLimit = 100 * beatformat::slotsPerBeat;

// Two runs in one folder would read each other's "temp.txt".
constexpr const char* folderLockName = "stana.lock";

struct Setting {
    const char* prompt;
    const char* name;         // the field's name, for messages
    const char* description;  // what the prompt asks for, for messages
    double STAnaConfig::*field;
};

std::array<Setting, 4> settingsInOrder() {
    return {{
        {"podaj graniczne uniesienie [mV]: ", "uniesienie", "graniczne uniesienie [mV]",
         &STAnaConfig::uniesienie},
        {"podaj graniczne obnizenie [mV]: ", "obnizenie", "graniczne obnizenie [mV]",
         &STAnaConfig::obnizenie},
        {"podaj graniczne nachylenie [tg]: ", "nachylenie", "graniczne nachylenie [tg]",
         &STAnaConfig::nachylenie},
        {"podaj HR: ", "HR", "czestosc akcji serca [1/min]", &STAnaConfig::HR},
    }};
}

struct Dialogue {
    STAnaConfig config;
    std::optional<Setting> firstMissing;  // the first setting the operator did not give
    std::string firstMissingWord;         // what was typed in its place; empty at the end of input
};

// The settings dialogue. Every prompt is written, also after an answer that is
// not a number or the end of the input; from there on nothing more is read.
Dialogue wypelnij() {
    Dialogue dialogue;
    for (const Setting& setting : settingsInOrder()) {
        std::cout << setting.prompt << std::flush;
        if (dialogue.firstMissing) continue;
        const std::string word = stana::readSettingWord(std::cin);
        if (const std::optional<double> value = stana::settingValue(word)) {
            dialogue.config.*setting.field = *value;
        } else {
            dialogue.firstMissing = setting;
            dialogue.firstMissingWord = word;
        }
    }
    return dialogue;
}

std::string missingSettingMessage(const Dialogue& dialogue) {
    const Setting& setting = *dialogue.firstMissing;
    std::string message = std::string("nie podano ustawienia ") + setting.name + " (" +
                          setting.description + "): oczekiwano liczby";
    const std::string& word = dialogue.firstMissingWord;
    if (!word.empty())
        message += ", jest \"" + common::quotable(word, common::BeyondAscii::kept) + "\"";
    if (const std::optional<std::string> withPoint = stana::decimalPointReading(word))
        message += "; separatorem dziesietnym jest kropka: " + *withPoint;
    return message;
}

struct ScanOutcome {
    bool beatFileUnreadable = false;  // the run must end at once
    bool answerFileFailed = false;    // the run must end at once
    bool interrupted = false;         // the run must end at once
    double interruptedBeat = 0;
    bool somethingMissed = false;
};

// What the scan has said about probes that fail alike for every beat.
struct SharedFailureNote {
    bool firstBeatSeen = false;
    std::optional<stana::BeatFailure> announced;
};

enum class BeatOutcome { done, unmeasured, noBeatMeasurable, answerFileFailed, interrupted };

bool wasInterrupted(const stana::ProbeResult& probe) {
    return probe.sampler.end == stana::platform::CommandEnd::interrupted;
}

BeatOutcome evaluateBeat(double beatSample, double isoline, const STAnaConfig& config,
                         SharedFailureNote& note) {
    // J always first; both probes run even when the first found nothing.
    const stana::ProbeResult j = stana::getValJ(beatSample, config);
    if (!j.answerFileOpened) return BeatOutcome::answerFileFailed;
    if (wasInterrupted(j)) return BeatOutcome::interrupted;
    const stana::ProbeResult st = stana::getValSt(beatSample, config);
    if (!st.answerFileOpened) return BeatOutcome::answerFileFailed;
    if (wasInterrupted(st)) return BeatOutcome::interrupted;

    const bool firstBeat = !note.firstBeatSeen;
    note.firstBeatSeen = true;
    const stana::BeatMeasurement beat{beatSample, isoline, j.millivolts, st.millivolts};
    const stana::BeatDecision decision = stana::decideBeat(beat, config);
    if (decision.verdict == stana::BeatVerdict::unmeasured) {
        const stana::BeatFailure failure = stana::beatFailure(j, st);
        if (firstBeat && failure.cause != stana::SharedCause::none) {
            common::reportLine(toolName, stana::sharedCauseMessage(failure));
            note.announced = failure;
        } else if (!note.announced || !(failure == *note.announced)) {
            common::reportLine(toolName, stana::unmeasuredMessage(beat));
        }
        // Without a sampler no later probe can succeed either; nor, most
        // likely, with one that fails alike for the first beat already (a
        // record it cannot find), whose own lines would go on for every beat.
        if (failure.cause == stana::SharedCause::samplerNotFound ||
            (firstBeat && failure.cause == stana::SharedCause::samplerFailed))
            return BeatOutcome::noBeatMeasurable;
        return BeatOutcome::unmeasured;
    }
    stana::writeReport(std::cout, stana::reportLines(beat, decision));
    return BeatOutcome::done;
}

// Each beat is evaluated as soon as its sample is read, before the entries
// after it: a broken entry later in the file stops the scan only there.
ScanOutcome scanBeats(std::istream& fin1, const STAnaConfig& config) {
    ScanOutcome outcome;
    SharedFailureNote note;
    beatformat::BeatReading reading;
    reading.endPosition = beatFileReadLimit;
    for (;;) {
        const beatformat::BeatStep step = beatformat::readBeatStep(fin1, reading);
        if (step.kind == beatformat::StepKind::end) {
            // The bound stays; a file that goes on past it says so once, so
            // that the beats left unread are not taken for beats without change.
            if (reading.position >= beatFileReadLimit &&
                beatformat::readBeatEntry(fin1).kind != beatformat::EntryKind::end)
                common::reportLine(toolName,
                                   std::string(beatformat::stanaBeatFileName) +
                                       ": plik ma wiecej niz 100 uderzen; przeczytano tylko "
                                       "pierwsze 100");
            break;
        }
        if (step.kind == beatformat::StepKind::unreadable) {
            outcome.beatFileUnreadable = true;
            break;
        }
        if (step.kind == beatformat::StepKind::notANumber) {
            common::reportLine(toolName, std::string(beatformat::stanaBeatFileName) + ": pozycja " +
                                             std::to_string(step.position) + " nie jest liczba");
            outcome.somethingMissed = true;
            break;
        }
        if (step.kind != beatformat::StepKind::beat) continue;
        const double beatSample = static_cast<double>(step.sample);
        const double isoline = static_cast<double>(step.isoline);
        const BeatOutcome beat = evaluateBeat(beatSample, isoline, config, note);
        if (beat == BeatOutcome::answerFileFailed) {
            outcome.answerFileFailed = true;
            break;
        }
        if (beat == BeatOutcome::interrupted) {
            outcome.interrupted = true;
            outcome.interruptedBeat = beatSample;
            break;
        }
        if (beat != BeatOutcome::done) outcome.somethingMissed = true;
        if (beat == BeatOutcome::noBeatMeasurable) break;
    }
    return outcome;
}

// A report that could not be written (a full disk, a closed standard output)
// must not end as a complete run. A line on standard error flushes the report
// first, so that a failed write shows in the stream's error mark as well.
int withOutputChecked(int status) {
    std::cout.flush();
    if (std::cout && !std::ferror(stdout)) return status;
    return common::reportFailure(toolName, "nie mozna zapisac raportu na standardowe wyjscie",
                                 status == common::successStatus ? common::somethingMissedStatus
                                                                 : status);
}

// None of the arguments is used: "-h" or "--help" alone asks for the usage,
// anything else is a mistake to be named before the dialogue starts.
std::optional<int> handleArguments(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string first = argv[1];
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::cout << stana::usageText();
        return withOutputChecked(common::successStatus);
    }
    const std::string unknown = (first == "-h" || first == "--help") ? argv[2] : first;
    return common::reportFailure(toolName,
                                 "nieznany argument \"" +
                                     common::quotable(unknown, common::BeyondAscii::kept) +
                                     "\": stana nie przyjmuje argumentow (stana -h pokazuje opis)",
                                 common::inputUnavailableStatus);
}

}  // namespace

int main(int argc, char** argv) {
    std::cin.imbue(std::locale::classic());
    if (const std::optional<int> status = handleArguments(argc, argv)) return *status;

    if (stana::platform::lockFolder(folderLockName) == stana::platform::LockOutcome::heldElsewhere)
        return common::reportFailure(toolName,
                                     std::string("w tym katalogu dziala juz inny stana (blokada ") +
                                         folderLockName +
                                         "); jeden katalog bada jeden rekord naraz",
                                     common::inputUnavailableStatus);

    // From the dialogue on, a failure's line comes before the check of the report.
    const auto endWith = [](const std::string& message, int status) {
        return withOutputChecked(common::reportFailure(toolName, message, status));
    };
    const Dialogue dialogue = wypelnij();
    if (dialogue.firstMissing)
        return endWith(missingSettingMessage(dialogue), common::inputUnavailableStatus);

    const std::string beatFile = beatformat::stanaBeatFileName;
    ScanOutcome outcome;
    if (!beatformat::mayOpenBeatFile(beatformat::stanaBeatFileName))
        return endWith("!fin1.fail( ): \"" + beatFile +
                           "\" w biezacym katalogu nie jest zwyklym plikiem",
                       common::inputUnavailableStatus);
    {
        std::ifstream fin1(beatformat::stanaBeatFileName);
        if (fin1.fail())
            return endWith("!fin1.fail( ): nie mozna otworzyc pliku uderzen \"" + beatFile +
                               "\" w biezacym katalogu (beatfile -r 100 -a atr -o 100.qrs "
                               "tworzy go z adnotacji rekordu)",
                           common::inputUnavailableStatus);
        fin1.imbue(std::locale::classic());
        outcome = scanBeats(fin1, dialogue.config);
    }  // the beat file is closed before the pause
    if (outcome.beatFileUnreadable)
        return endWith("!fin1.fail( ): nie mozna czytac pliku uderzen \"" + beatFile +
                           "\" w biezacym katalogu",
                       common::inputUnavailableStatus);
    if (outcome.answerFileFailed)
        return endWith(std::string("!fin2.fail( ): nie mozna otworzyc pliku odpowiedzi \"") +
                           stana::answerFileName + "\" po uruchomieniu rdsamp",
                       common::inputUnavailableStatus);
    if (outcome.interrupted)
        return endWith("przerwano przy uderzeniu w probce " +
                           numbers::messageNumber(outcome.interruptedBeat) +
                           "; raport do tego miejsca jest powyzej",
                       common::interruptedStatus);

    stana::platform::closingPause();
    return withOutputChecked(outcome.somethingMissed ? common::somethingMissedStatus
                                                     : common::successStatus);
}
