// The floor of a full dump: the lines of rdsamp -p for LINES samples of
// SIGNALS signals, formatted by one plain snprintf a line from values that
// are already in memory, and written to the standard output in 64 KiB pieces.
//   snprintfLoop LINES SIGNALS
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: snprintfLoop LINES SIGNALS\n", stderr);
        return 1;
    }
    const long lines = std::atol(argv[1]);
    const int signals = std::atoi(argv[2]);
    if (lines < 0 || signals < 1 || signals > 2) {
        std::fputs("snprintfLoop: LINES >= 0, SIGNALS 1 or 2\n", stderr);
        return 1;
    }
    // ECG-like millivolt values as (sample - baseline) / gain gives them.
    std::vector<double> values(static_cast<std::size_t>(lines) * 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = (static_cast<double>((i * 7919) % 2048) - 1024.0) / 200.0;

    std::vector<char> out(65536);
    std::size_t used = 0;
    for (long i = 0; i < lines; ++i) {
        if (out.size() - used < 128) {
            std::fwrite(out.data(), 1, used, stdout);
            used = 0;
        }
        const double seconds = static_cast<double>(i) / 360.0;
        const double* v = &values[static_cast<std::size_t>(i) * 2];
        const int n = signals == 2 ? std::snprintf(&out[used], out.size() - used,
                                                   "%15.3f\t%7.3f\t%7.3f\n", seconds, v[0], v[1])
                                   : std::snprintf(&out[used], out.size() - used, "%15.3f\t%7.3f\n",
                                                   seconds, v[0]);
        if (n > 0) used += static_cast<std::size_t>(n);
    }
    std::fwrite(out.data(), 1, used, stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
