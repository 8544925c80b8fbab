// stana from end to end through our own rdsamp, first on the search path, on
// a small record 100 whose ST levels were planted beat by beat.

#include "tests/support/files.h"
#include "tests/support/shell.h"
#include "tests/support/tempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int samplesPerSecond = 360;
constexpr int adcZero = 1024;  // ADC units of 0 mV
constexpr int adcPerMillivolt = 200;
constexpr int recordSeconds = 10;

struct PlantedBeat {
    int sample;  // the beat's sample number
    double isolineMillivolts;
    int stLevelAdc;  // ADC units above the zero from 5 to 40 samples after the beat
};

// Format 212, two signals a frame, so each frame is one group: byte 0 is
// signal 0's low byte, byte 1 has signal 1's top nibble over signal 0's, byte 2
// is signal 1's low byte. Signal 1 stays at the ADC zero.
std::string signalFileOf(const std::vector<int>& signal0) {
    std::string bytes;
    for (int sample : signal0) {
        const unsigned a = static_cast<unsigned>(sample) & 0xFFFu;
        const unsigned b = static_cast<unsigned>(adcZero) & 0xFFFu;
        bytes += static_cast<char>(a & 0xFFu);
        bytes += static_cast<char>(((b >> 8) << 4) | (a >> 8));
        bytes += static_cast<char>(b & 0xFFu);
    }
    return bytes;
}

void writeRecord100(const std::filesystem::path& folder, const std::vector<PlantedBeat>& beats) {
    std::vector<int> signal0(recordSeconds * samplesPerSecond, adcZero);
    for (const PlantedBeat& beat : beats)
        for (int i = beat.sample + 5; i < beat.sample + 40; ++i)
            signal0[static_cast<std::size_t>(i)] = adcZero + beat.stLevelAdc;
    testsupport::writeFile(folder / "100.hea", "100 2 360 " + std::to_string(signal0.size()) +
                                                   "\n100.dat 212 200 11 1024 1024 0 0 MLII\n"
                                                   "100.dat 212 200 11 1024 1024 0 0 V5\n");
    testsupport::writeFile(folder / "100.dat", signalFileOf(signal0));
}

TEST(StanaThroughRdsamp, ReportsThePlantedElevationAndDepression) {
    testsupport::TempDir work;
    // HR 0: the J window starts 44 ms after the beat and the ST window 59 ms
    // after it, both inside the 5..40-sample plateau, so J and ST both read
    // the planted level: 60 ADC units = 0.3 mV, -40 = -0.2 mV, and so on.
    const std::vector<PlantedBeat> beats = {
        {360, 0.0, 60},    // 3 mm above: elevation reported
        {720, 0.0, -40},   // 2 mm below: depression reported
        {1080, 0.0, 10},   // 0.05 mV: within both thresholds
        {1440, 0.0, 100},  // 5 mm: elevations of 4 mm or more are not reported
        {1800, 0.2, 50},   // 0.25 mV over an isoline of 0.2: within the threshold
    };
    writeRecord100(work.path(), beats);
    std::string beatFile;
    for (const PlantedBeat& beat : beats)
        beatFile += "0 " + std::to_string(beat.isolineMillivolts) + " " +
                    std::to_string(beat.sample) + " 0 0 0\n";
    testsupport::writeFile(work / "100.qrs", beatFile);

    const std::string rdsampFolder = std::filesystem::path(RDSAMP_PATH).parent_path().string();
    const std::string command = "unset WFDB; PATH=" + testsupport::shellQuote(rdsampFolder) +
                                ":\"$PATH\" " + testsupport::shellQuote(STANA_PATH);
    // Thresholds 0.1 mV up and down, slope 0, HR 0; then the key for the pause.
    const testsupport::ShellResult result =
        testsupport::runShell(command, work.path(), "0.1 0.1 0 0\n\n");

    // Worked out by hand: positions are beat/360 + 0.045 s (J) and + 0.06 s
    // (ST); the amplitudes are rdsamp's "%7.3f" values read as floats and
    // printed with six significant digits; 0.3 mV is 3 mm, -0.2 mV -2 mm.
    const std::string expected =
        "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: "
        "podaj graniczne nachylenie [tg]: podaj HR: "
        "Amplituda izolinii: 0\n"
        "Polozenie J: 1.045 Amplituda w punkcie: 0.3\n"
        "Polozenie ST: 1.06 Amplituda w punkcie: 0.3\n"
        "Uniesienie : 3 [mm]\n"
        "Amplituda izolinii: 0\n"
        "Polozenie J: 2.045 Amplituda w punkcie: -0.2\n"
        "Polozenie ST: 2.06 Amplituda w punkcie: -0.2\n"
        "Obnizenie: -2 [mm]\n";
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected);
    // The last probe was beat 1800's ST window, 0:5.059 to 0:5.062: samples
    // 1821 (5.059 x 360 = 1821.24) up to 1822, 1821/360 = 5.058 s, 0.25 mV.
    EXPECT_EQ(testsupport::readFile(work / "temp.txt"), "          5.058\t  0.250\n");
}

}  // namespace
