// The end-to-end cases. Expected reports were worked out with an independent
// Python model of the rules (IEEE doubles in the rules' order of operations,
// floats rounded through struct.pack('f')), and the simple ones by hand: an
// isoline of 0.1 and amplitudes 0.3 and 0.4 give a mean of 0.35 and an
// elevation of (0.35 - 0.1) * 10 = 2.5 mm; beat sample 360 with HR 0 lies at
// 1 s, so J is printed at 1.045 s and ST at 1.06 s.
#include "stana/tests/e2eCases.h"

#include <string>

namespace stanacases {

std::string samplerArguments(const std::string& from, const std::string& to) {
    return "-p -s 0 -r 100 -f 0:" + from + " -t 0:" + to;
}

namespace {

// Windows with HR 0 of a beat at sample 360 * seconds: J 44-47 ms, ST 59-62 ms after it.
std::string jWindowAt(int seconds) {
    const std::string s = std::to_string(seconds);
    return samplerArguments(s + ".044", s + ".047");
}
std::string stWindowAt(int seconds) {
    const std::string s = std::to_string(seconds);
    return samplerArguments(s + ".059", s + ".062");
}

// Two sample lines each, the way rdsamp -p writes them: time, then signal 0 in mV.
std::vector<FakeAnswer> elevationAnswersAt(int seconds) {
    const std::string s = std::to_string(seconds);
    return {
        {jWindowAt(seconds), "      " + s + ".044\t  0.300\n      " + s + ".047\t  0.310\n"},
        {stWindowAt(seconds), "      " + s + ".059\t  0.400\n      " + s + ".062\t  0.410\n"},
    };
}

std::string elevationReportAt(int seconds) {
    const std::string s = std::to_string(seconds);
    return "Amplituda izolinii: 0.1\n"
           "Polozenie J: " +
           s +
           ".045 Amplituda w punkcie: 0.3\n"
           "Polozenie ST: " +
           s +
           ".06 Amplituda w punkcie: 0.4\n"
           "Uniesienie : 2.5 [mm]\n";
}

const char* const defaultSettings = "0.1 0.1 1 0\n";
const char* const zeroAmplitudes = "      0.000\t  0.000\n";

// Settings that could not be read: every prompt still shows, then the message
// names the first setting missing, and neither the beat file nor the sampler is touched.
StanaCase dialogueFailureCase(const char* name, const char* stdinText, const char* firstMissing) {
    StanaCase c;
    c.name = name;
    c.stdinText = stdinText;
    c.beatFile = "0 0.1 360 0 0 0\n";
    c.answers = elevationAnswersAt(1);
    c.expectedStdout = dialoguePrompts;
    c.expectedStatus = 1;
    c.expectedStderr = {std::string("stana: nie podano ustawienia ") + firstMissing + " "};
    c.pauseRuns = false;
    c.expectedRuns = std::vector<std::string>{};
    return c;
}

StanaCase readBoundCase() {
    // 130 records with beats at 1 s, 2 s, ... 130 s: only the first 100 are read.
    std::string beats;
    std::vector<std::string> runs;
    for (int record = 1; record <= 130; ++record) {
        beats += "0 0 " + std::to_string(360 * record) + " 0 0 0\n";
        if (record <= 100) {
            runs.push_back(jWindowAt(record));
            runs.push_back(stWindowAt(record));
        }
    }
    StanaCase c;
    c.name = "OnlyTheFirst600NumbersAreRead";
    c.stdinText = defaultSettings;
    c.beatFile = beats;
    c.otherAnswer = zeroAmplitudes;
    c.expectedStdout = dialoguePrompts;
    // The rest is not read, and that is said once; the status stays.
    c.expectedStderr = {
        "stana: 100.qrs: plik ma wiecej niz 100 uderzen; przeczytano tylko pierwsze 100\n"};
    c.expectedRuns = runs;
    return c;
}

}  // namespace

std::vector<StanaCase> stanaCases() {
    std::vector<StanaCase> cases;
    auto add = [&cases](StanaCase c) { cases.push_back(std::move(c)); };
    {
        StanaCase c;
        c.name = "ElevationReport";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n";
        c.answers = elevationAnswersAt(1);
        c.expectedStdout = dialoguePrompts + elevationReportAt(1);
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1)}};
        add(c);
    }
    {
        // HR 64: J lies 47.584 ms and ST 57.68 ms after the beat; the mean of
        // -0.04 and -0.06 is 0.15 below the isoline: (0.1 + 0.05) * (-10).
        StanaCase c;
        c.name = "DepressionReportWithHeartRate";
        c.stdinText = "0.1 0.1 1 64\n";
        c.beatFile = "0 0.1 360 0 0 0\n";
        c.answers = {
            {samplerArguments("1.046584", "1.049584"), "   1.047\t -0.040\n"},
            {samplerArguments("1.05668", "1.05968"), "   1.058\t -0.060\n"},
        };
        c.expectedStdout = dialoguePrompts +
                           "Amplituda izolinii: 0.1\n"
                           "Polozenie J: 1.04758 Amplituda w punkcie: -0.04\n"
                           "Polozenie ST: 1.05768 Amplituda w punkcie: -0.06\n"
                           "Obnizenie: -1.5 [mm]\n";
        c.expectedRuns = {
            {samplerArguments("1.046584", "1.049584"), samplerArguments("1.05668", "1.05968")}};
        add(c);
    }
    {
        // Isoline 0.5, both thresholds 0.25: means of exactly 0.75 and 0.25
        // are not reported, means one float step beyond them are.
        StanaCase c;
        c.name = "ThresholdsAreStrict";
        c.stdinText = "0.25 0.25 1 0\n";
        c.beatFile =
            "0 0.5 360 0 0 0\n"
            "0 0.5 720 0 0 0\n"
            "0 0.5 1080 0 0 0\n"
            "0 0.5 1440 0 0 0\n";
        c.answers = {
            {jWindowAt(1), "1.044 0.75\n"}, {stWindowAt(1), "1.059 0.75\n"},
            {jWindowAt(2), "2.044 0.75\n"}, {stWindowAt(2), "2.059 0.7500001\n"},
            {jWindowAt(3), "3.044 0.25\n"}, {stWindowAt(3), "3.059 0.25\n"},
            {jWindowAt(4), "4.044 0.25\n"}, {stWindowAt(4), "4.059 0.2499999\n"},
        };
        c.expectedStdout = dialoguePrompts +
                           "Amplituda izolinii: 0.5\n"
                           "Polozenie J: 2.045 Amplituda w punkcie: 0.75\n"
                           "Polozenie ST: 2.06 Amplituda w punkcie: 0.75\n"
                           "Uniesienie : 2.5 [mm]\n"
                           "Amplituda izolinii: 0.5\n"
                           "Polozenie J: 4.045 Amplituda w punkcie: 0.25\n"
                           "Polozenie ST: 4.06 Amplituda w punkcie: 0.25\n"
                           "Obnizenie: -2.5 [mm]\n";
        add(c);
    }
    {
        // Found by search: isoline 0.1, J 2.98023228e-09 and ST 1 give an
        // elevation of exactly 4 mm, not reported; J 0 gives 3.99999998 mm,
        // reported and printed as 4.
        StanaCase c;
        c.name = "ElevationOfExactly4MmIsNotReported";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.1 720 0 0 0\n";
        c.answers = {
            {jWindowAt(1), "1.044 2.98023228e-09\n"},
            {stWindowAt(1), "1.059 1\n"},
            {jWindowAt(2), "2.044 0\n"},
            {stWindowAt(2), "2.059 1\n"},
        };
        c.expectedStdout = dialoguePrompts +
                           "Amplituda izolinii: 0.1\n"
                           "Polozenie J: 2.045 Amplituda w punkcie: 0\n"
                           "Polozenie ST: 2.06 Amplituda w punkcie: 1\n"
                           "Uniesienie : 4 [mm]\n";
        add(c);
    }
    add(readBoundCase());
    {
        // 13 numbers: beats at positions 2 and 8, each against its own
        // record's isoline; amplitudes of 0 under isolines 0.2 and 0.3 with
        // obnizenie 0.1 are depressions of -2 and -3 mm.
        StanaCase c;
        c.name = "ThirteenNumbersEvaluatePositions2And8";
        c.stdinText = defaultSettings;
        c.beatFile = "1 0.2 360 4 5 6 7 0.3 720 10 11 12 13\n";
        c.otherAnswer = zeroAmplitudes;
        c.expectedStdout = dialoguePrompts +
                           "Amplituda izolinii: 0.2\n"
                           "Polozenie J: 1.045 Amplituda w punkcie: 0\n"
                           "Polozenie ST: 1.06 Amplituda w punkcie: 0\n"
                           "Obnizenie: -2 [mm]\n"
                           "Amplituda izolinii: 0.3\n"
                           "Polozenie J: 2.045 Amplituda w punkcie: 0\n"
                           "Polozenie ST: 2.06 Amplituda w punkcie: 0\n"
                           "Obnizenie: -3 [mm]\n";
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1), jWindowAt(2), stWindowAt(2)}};
        add(c);
    }
    {
        StanaCase c;
        c.name = "IncompleteLastRecordEvaluatesNoPhantomBeat";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.2\n";
        c.answers = elevationAnswersAt(1);
        c.otherAnswer = zeroAmplitudes;
        c.expectedStdout = dialoguePrompts + elevationReportAt(1);
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1)}};
        add(c);
    }
    {
        StanaCase c;
        c.name = "LastNumberWithoutLineEndIsRead";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.2 720";
        c.answers = elevationAnswersAt(1);
        c.otherAnswer = zeroAmplitudes;
        c.expectedStdout = dialoguePrompts + elevationReportAt(1) +
                           "Amplituda izolinii: 0.2\n"
                           "Polozenie J: 2.045 Amplituda w punkcie: 0\n"
                           "Polozenie ST: 2.06 Amplituda w punkcie: 0\n"
                           "Obnizenie: -2 [mm]\n";
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1), jWindowAt(2), stWindowAt(2)}};
        add(c);
    }
    {
        StanaCase c;
        c.name = "EmptyBeatFile";
        c.stdinText = defaultSettings;
        c.beatFile = "";
        c.expectedStdout = dialoguePrompts;
        c.expectedRuns = std::vector<std::string>{};
        add(c);
    }
    {
        StanaCase c;
        c.name = "MissingBeatFile";
        c.stdinText = defaultSettings;
        c.expectedStdout = dialoguePrompts;
        c.expectedStatus = 1;
        c.expectedStderr = {"!fin1.fail( )", "\"100.qrs\"", "beatfile -r 100 -a atr -o 100.qrs"};
        c.pauseRuns = false;
        c.expectedRuns = std::vector<std::string>{};
        add(c);
    }
    {
        StanaCase c;
        c.name = "AnswerFileCannotBeOpened";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.1 720 0 0 0\n";
        c.sampler = SamplerSetup::answerFileUnopenable;
        c.answers = elevationAnswersAt(1);
        c.expectedStdout = dialoguePrompts;
        c.expectedStatus = 1;
        c.expectedStderr = {"!fin2.fail( )", "\"temp.txt\""};
        c.pauseRuns = false;
        add(c);
    }
    {
        StanaCase c;
        c.name = "NoSamplerOnThePath";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.1 720 0 0 0\n";
        c.sampler = SamplerSetup::missing;
        c.expectedStdout = dialoguePrompts;
        c.expectedStatus = 2;
        // Said once, with what to do; no sampler can be found for a later beat either.
        c.expectedStderr = {
            "stana: nie znaleziono programu rdsamp, zadne uderzenie nie moze byc "
            "zmierzone: dodaj do PATH katalog, w ktorym jest rdsamp\n"};
        add(c);
    }
    {
        // A sampler that fails alike on both probes of the first beat (a record it
        // cannot find) would fail on every beat: the scan ends there, said once.
        StanaCase c;
        c.name = "SamplerFailingOnTheFirstBeatEndsTheScan";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.1 720 0 0 0\n0 0.1 1080 0 0 0\n";
        c.samplerFailsWith = 2;
        c.expectedStdout = dialoguePrompts;
        c.expectedStatus = 2;
        c.expectedStderr = {
            "stana: rdsamp nie podal wartosci probki juz dla pierwszego uderzenia (kod wyjscia "
            "2), zapewne nie znajduje rekordu 100: ustaw WFDB na katalog z plikami 100.hea i "
            "100.dat; skanowanie przerwane\n"};
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1)}};
        add(c);
    }
    {
        // A file of exactly 100 beats is read whole: nothing to say.
        StanaCase c;
        c.name = "BeatFileOfExactly100BeatsSaysNothing";
        c.stdinText = defaultSettings;
        c.beatFile = std::string();
        for (int beat = 1; beat <= 100; ++beat)
            *c.beatFile += "0 0 " + std::to_string(360 * beat) + " 0 0 0\n";
        c.otherAnswer = zeroAmplitudes;
        c.expectedStdout = dialoguePrompts;
        add(c);
    }
    {
        // The scan goes on past unmeasured beats, and both probes of every beat run, J first.
        StanaCase c;
        c.name = "InvalidSamplesLeaveBeatsUnmeasured";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.1 720 0 0 0\n0 0.1 1080 0 0 0\n";
        c.answers = elevationAnswersAt(3);
        c.answers.push_back({jWindowAt(1), "      1.044\t      -\n"});
        c.answers.push_back({stWindowAt(1), "      1.059\t  0.400\n"});
        c.answers.push_back({jWindowAt(2), "      2.044\t  0.300\n"});
        c.answers.push_back({stWindowAt(2), "      2.059\t      -\n      2.062\t  0.410\n"});
        c.expectedStdout = dialoguePrompts + elevationReportAt(3);
        c.expectedStatus = 2;
        c.expectedStderr = {
            "stana: uderzenie w probce 360: brak wartosci probki w punkcie J\n",
            "stana: uderzenie w probce 720: brak wartosci probki w punkcie ST\n",
        };
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1), jWindowAt(2), stWindowAt(2), jWindowAt(3),
                           stWindowAt(3)}};
        add(c);
    }
    {
        StanaCase c;
        c.name = "BeatFileEntryNotANumberStopsTheScan";
        c.stdinText = defaultSettings;
        c.beatFile = "0 0.1 360 0 0 0\n0 0.1 abc 0 0 0\n0 0.1 1080 0 0 0\n";
        c.answers = elevationAnswersAt(1);
        c.otherAnswer = zeroAmplitudes;
        c.expectedStdout = dialoguePrompts + elevationReportAt(1);
        c.expectedStatus = 2;
        c.expectedStderr = {"stana: 100.qrs: pozycja 8 nie jest liczba\n"};
        c.expectedRuns = {{jWindowAt(1), stWindowAt(1)}};
        add(c);
    }
    {
        StanaCase c;
        c.name = "DialogueAnswersOnSeparateLinesWithoutLastLineEnd";
        c.stdinText = "0.1\n0.1\n1\n0";
        c.beatFile = "0 0.1 360 0 0 0\n";
        c.answers = elevationAnswersAt(1);
        c.expectedStdout = dialoguePrompts + elevationReportAt(1);
        add(c);
    }
    add(dialogueFailureCase("DialogueAnswerNotANumber", "0.1 abc 1 0\n", "obnizenie"));
    add(dialogueFailureCase("DialogueInputEndsBeforeTheFourthAnswer", "0.1 0.1 1\n", "HR"));
    add(dialogueFailureCase("DialogueWithoutAnyInput", "", "uniesienie"));
    // A setting is one number up to the next blank: the rest of a word is no later setting.
    add(dialogueFailureCase("SettingInHexadecimalIsRefused", "0x10 0.1 1 0\n", "uniesienie"));
    add(dialogueFailureCase("SettingWithUnitIsRefused", "0.1 0.1 1 75bpm\n", "HR"));
    add(dialogueFailureCase("SettingFollowedByTextIsRefused", "0.1 0.1 1abc 0\n", "nachylenie"));
    {
        StanaCase c =
            dialogueFailureCase("DecimalCommaIsRefusedWithAHint", "7,5 0.1 1 0\n", "uniesienie");
        c.expectedStderr.push_back("\"7,5\"; separatorem dziesietnym jest kropka: 7.5\n");
        add(c);
    }
    {
        StanaCase c =
            dialogueFailureCase("DecimalCommasNameTheFirstSetting", "0,1 0,1 1 75\n", "uniesienie");
        c.expectedStderr.push_back("separatorem dziesietnym jest kropka: 0.1\n");
        add(c);
    }
    return cases;
}

}  // namespace stanacases
