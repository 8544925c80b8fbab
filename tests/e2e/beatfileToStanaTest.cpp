// From annotations to report: beatfile makes 100.qrs from a small annotated
// record 100, and stana, with our rdsamp first on the search path, screens
// it. The isolines stana compares against are the ones beatfile measured.

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int samplesPerSecond = 360;
constexpr int adcPerMillivolt = 200;  // ADC zero and baseline 0
constexpr int recordSeconds = 10;

struct PlantedBeat {
    int sample;
    int prAdc;  // from 40 to 10 samples before the beat: its isoline
    int stAdc;  // from 5 to 39 samples after the beat: where J and ST fall at HR 0
};

// Format 16: each sample two bytes, low byte first; signal 1 stays at 0.
std::string format16Frames(const std::vector<int>& signal0) {
    std::string bytes;
    for (int sample : signal0) {
        const auto bits = static_cast<std::uint16_t>(sample);
        bytes += static_cast<char>(bits & 0xFFu);
        bytes += static_cast<char>(bits >> 8);
        bytes += std::string(2, '\0');
    }
    return bytes;
}

void writeSignals(const std::filesystem::path& folder, const std::vector<PlantedBeat>& beats) {
    std::vector<int> signal0(recordSeconds * samplesPerSecond, 0);
    for (const PlantedBeat& beat : beats) {
        for (int i = beat.sample - 40; i <= beat.sample - 10; ++i) signal0[i] = beat.prAdc;
        signal0[beat.sample] = beat.prAdc + adcPerMillivolt;  // an R wave of 1 mV
        for (int i = beat.sample + 5; i < beat.sample + 40; ++i) signal0[i] = beat.stAdc;
    }
    testsupport::writeFile(folder / "100.hea", "100 2 360 " + std::to_string(signal0.size()) +
                                                   "\n100.dat 16 200 16 0 0 0 0 MLII\n"
                                                   "100.dat 16 200 16 0 0 0 0 V5\n");
    testsupport::writeFile(folder / "100.dat", format16Frames(signal0));
}

// As current writers begin a file: a note (22) at sample 0 with text (AUX,
// 63), then a SKIP (59) of -1 (high half 0xffff, low half 0xffff). Then a
// rhythm change (28) at sample 10 with its text, and the beats, all N (1)
// but one V (5), each step counted from the annotation before it.
void writeAnnotations(const std::filesystem::path& folder, const std::vector<PlantedBeat>& beats) {
    std::string bytes = testsupport::annotationWord(22, 0) + testsupport::annotationWord(63, 6) +
                        std::string("## e2e", 6) + testsupport::annotationWord(59, 0) +
                        std::string("\xff\xff\xff\xff", 4) + testsupport::annotationWord(28, 11) +
                        testsupport::annotationWord(63, 3) + std::string("(N\0\0", 4);
    int time = 10;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        bytes += testsupport::annotationWord(i == 1 ? 5 : 1, beats[i].sample - time);
        time = beats[i].sample;
    }
    testsupport::writeFile(folder / "100.atr", bytes + testsupport::annotationWord(0, 0));
}

TEST(BeatfileToStana, StanaReportsThePlantedBeats) {
    testsupport::TempDir work;
    // 20 ADC units are 0.1 mV.
    const std::vector<PlantedBeat> beats = {
        {360, 20, 70},     // 0.35 mV over an isoline of 0.1: 2.5 mm up
        {720, -20, -70},   // -0.35 mV under -0.1: 2.5 mm down
        {1080, 40, 50},    // 0.25 over 0.2: within 0.1 mV, although above 0.1 mV itself
        {1440, -60, -60},  // on its isoline of -0.3 mV: nothing
        {1800, 0, 40},     // 0.2 mV over 0: 2 mm up
    };
    writeSignals(work.path(), beats);
    writeAnnotations(work.path(), beats);

    const std::string rdsampFolder = std::filesystem::path(RDSAMP_PATH).parent_path().string();
    const std::string command = "unset WFDB; PATH=" + testsupport::shellQuote(rdsampFolder) +
                                ":\"$PATH\"; " + testsupport::shellQuote(BEATFILE_PATH) +
                                " -r 100 -a atr -o 100.qrs && " +
                                testsupport::shellQuote(STANA_PATH);
    // Thresholds 0.1 mV up and down, slope 0, HR 0; then the key for the pause.
    const testsupport::ShellResult result =
        testsupport::runShell(command, work.path(), "0.1 0.1 0 0\n\n");

    // Worked out by hand: isolines are beatfile's "%.6f" texts read as floats
    // (0.100000 prints as 0.1); positions are beat/360 + 0.045 s (J) and
    // + 0.06 s (ST); amplitudes are rdsamp's three-decimal values read as
    // floats; (0.35 - 0.1) x 10 prints as 2.5 at six significant digits.
    const std::string expected =
        "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: "
        "podaj graniczne nachylenie [tg]: podaj HR: "
        "Amplituda izolinii: 0.1\n"
        "Polozenie J: 1.045 Amplituda w punkcie: 0.35\n"
        "Polozenie ST: 1.06 Amplituda w punkcie: 0.35\n"
        "Uniesienie : 2.5 [mm]\n"
        "Amplituda izolinii: -0.1\n"
        "Polozenie J: 2.045 Amplituda w punkcie: -0.35\n"
        "Polozenie ST: 2.06 Amplituda w punkcie: -0.35\n"
        "Obnizenie: -2.5 [mm]\n"
        "Amplituda izolinii: 0\n"
        "Polozenie J: 5.045 Amplituda w punkcie: 0.2\n"
        "Polozenie ST: 5.06 Amplituda w punkcie: 0.2\n"
        "Uniesienie : 2 [mm]\n";
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    // The beat file itself: one line a beat, the isoline in slot 1.
    EXPECT_EQ(testsupport::readFile(work / "100.qrs"),
              "1 0.100000 360 0 1 1.000000\n"
              "2 -0.100000 720 360 5 1.000000\n"
              "3 0.200000 1080 360 1 1.000000\n"
              "4 -0.300000 1440 360 1 1.000000\n"
              "5 0.000000 1800 360 1 1.000000\n");
}

}  // namespace
