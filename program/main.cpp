// stana: asks for the four settings, walks the beats of "100.qrs", measures
// each beat's J and ST amplitudes through the sampler, reports the beats whose
// ST level deviates beyond the thresholds, and waits for a key press.
#include "program/beatDecision.h"
#include "program/beatFile.h"
#include "program/platform.h"
#include "program/sampler.h"
#include "program/stAnaConfig.h"

#include <array>
#include <fstream>
#include <iostream>
#include <locale>
#include <optional>

namespace {

using stana::STAnaConfig;

constexpr int exitComplete = 0;
constexpr int exitInputUnavailable = 1;  // settings not read, or a file could not be opened
constexpr int exitSomethingMissed = 2;  // a beat unmeasured, or a beat-file entry not a number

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
};

// The settings dialogue. Every prompt is written, also after an answer that is
// not a number or the end of the input; from there on nothing more is read.
Dialogue wypelnij() {
    Dialogue dialogue;
    for (const Setting& setting : settingsInOrder()) {
        std::cout << setting.prompt << std::flush;
        if (dialogue.firstMissing) continue;
        double value = 0;
        if (std::cin >> value)
            dialogue.config.*setting.field = value;
        else
            dialogue.firstMissing = setting;
    }
    return dialogue;
}

struct ScanOutcome {
    bool beatFileUnreadable = false;  // the run must end at once
    bool answerFileFailed = false;    // the run must end at once
    bool somethingMissed = false;
};

enum class BeatOutcome { done, unmeasured, answerFileFailed };

BeatOutcome evaluateBeat(double beatSample, double isoline, const STAnaConfig& config) {
    // J always first; both probes run even when the first found nothing.
    const stana::ProbeResult j = stana::getValJ(beatSample, config);
    if (!j.answerFileOpened) return BeatOutcome::answerFileFailed;
    const stana::ProbeResult st = stana::getValSt(beatSample, config);
    if (!st.answerFileOpened) return BeatOutcome::answerFileFailed;

    const stana::BeatMeasurement beat{beatSample, isoline, j.millivolts, st.millivolts};
    const stana::BeatDecision decision = stana::decideBeat(beat, config);
    if (decision.verdict == stana::BeatVerdict::unmeasured) {
        std::cerr << "stana: " << stana::unmeasuredMessage(beat) << std::endl;
        return BeatOutcome::unmeasured;
    }
    stana::writeReport(std::cout, stana::reportLines(beat, decision));
    return BeatOutcome::done;
}

// Each beat is measured against the isoline of its own record: slot 1 comes
// before slot 2, and the isoline holds until a later record replaces it.
ScanOutcome scanBeats(std::istream& fin1, const STAnaConfig& config) {
    ScanOutcome outcome;
    double isoline = 0;
    for (int count = 0; count < stana::beatFileReadLimit; ++count) {
        const stana::BeatEntry entry = stana::readBeatEntry(fin1);
        if (entry.kind == stana::EntryKind::end) break;
        if (entry.kind == stana::EntryKind::unreadable) {
            outcome.beatFileUnreadable = true;
            break;
        }
        if (entry.kind == stana::EntryKind::notANumber) {
            std::cerr << "stana: " << stana::beatFileName << ": pozycja " << count
                      << " nie jest liczba" << std::endl;
            outcome.somethingMissed = true;
            break;
        }
        const int slot = count % stana::numbersPerRecord;
        if (slot == stana::isolineSlot) isoline = static_cast<double>(entry.value);
        if (slot != stana::beatSampleSlot) continue;
        const BeatOutcome beat = evaluateBeat(static_cast<double>(entry.value), isoline, config);
        if (beat == BeatOutcome::answerFileFailed) {
            outcome.answerFileFailed = true;
            break;
        }
        if (beat == BeatOutcome::unmeasured) outcome.somethingMissed = true;
    }
    return outcome;
}

}  // namespace

int main() {
    std::cin.imbue(std::locale::classic());

    const Dialogue dialogue = wypelnij();
    if (dialogue.firstMissing) {
        std::cerr << "stana: nie podano ustawienia " << dialogue.firstMissing->name << " ("
                  << dialogue.firstMissing->description << "): oczekiwano liczby" << std::endl;
        return exitInputUnavailable;
    }

    ScanOutcome outcome;
    {
        std::ifstream fin1(stana::beatFileName);
        if (fin1.fail()) {
            std::cerr << "stana: !fin1.fail( ): nie mozna otworzyc pliku uderzen \""
                      << stana::beatFileName << "\" w biezacym katalogu" << std::endl;
            return exitInputUnavailable;
        }
        fin1.imbue(std::locale::classic());
        outcome = scanBeats(fin1, dialogue.config);
    }  // the beat file is closed before the pause
    if (outcome.beatFileUnreadable) {
        std::cerr << "stana: !fin1.fail( ): nie mozna czytac pliku uderzen \""
                  << stana::beatFileName << "\" w biezacym katalogu" << std::endl;
        return exitInputUnavailable;
    }
    if (outcome.answerFileFailed) {
        std::cerr << "stana: !fin2.fail( ): nie mozna otworzyc pliku odpowiedzi \""
                  << stana::answerFileName << "\" po uruchomieniu rdsamp" << std::endl;
        return exitInputUnavailable;
    }

    stana::platform::closingPause();
    return outcome.somethingMissed ? exitSomethingMissed : exitComplete;
}
