// A fake rdsamp for the Wine suite, built as a Windows program and put first on the Windows
// PATH as rdsamp.exe. It appends its arguments, joined by single blanks, as one line to runs.log
// and writes the answer that the case's table holds for them. The table is the folder named by
// STANA_FAKE_SAMPLER: answers/N.args and answers/N.text, and otherAnswer for any other arguments;
// with failsWith in it, it then says it cannot find the record and exits with that status.
// Answers go out in text mode, with the CRLF line ends that a Windows rdsamp writes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

std::optional<std::string> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> answerFor(const fs::path& table, const std::string& arguments) {
    for (int i = 0;; ++i) {
        const std::string stem = std::to_string(i);
        const std::optional<std::string> known = readBytes(table / "answers" / (stem + ".args"));
        if (!known) break;
        if (*known == arguments) return readBytes(table / "answers" / (stem + ".text"));
    }
    return readBytes(table / "otherAnswer");
}

}  // namespace

int main(int argc, char** argv) {
    const char* tableFolder = std::getenv("STANA_FAKE_SAMPLER");
    if (tableFolder == nullptr) {
        std::fputs("fake rdsamp: STANA_FAKE_SAMPLER is not set\n", stderr);
        return EXIT_FAILURE;
    }
    const fs::path table = tableFolder;
    std::string arguments;
    for (int i = 1; i < argc; ++i) arguments += (i > 1 ? " " : "") + std::string(argv[i]);

    std::ofstream log(table / "runs.log", std::ios::binary | std::ios::app);
    log << arguments << '\n';

    const std::optional<std::string> answer = answerFor(table, arguments);
    if (answer) std::fwrite(answer->data(), 1, answer->size(), stdout);
    if (const std::optional<std::string> status = readBytes(table / "failsWith")) {
        std::fputs("rdsamp: cannot find 100.hea in .\n", stderr);
        return std::atoi(status->c_str());
    }
    return EXIT_SUCCESS;
}
