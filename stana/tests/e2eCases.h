// End-to-end cases of stana as plain data: the folder's files, the operator's
// input, what a fake rdsamp answers, and what must come out. Any runner can
// play them, this folder's on the native build or one for another platform's.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stanacases {

// What the fake sampler writes to its standard output for one argument list.
struct FakeAnswer {
    std::string arguments;  // as the sampler receives them, joined by single blanks
    std::string answerText;
};

enum class SamplerSetup {
    fake,                  // the fake rdsamp first on the search path
    missing,               // no rdsamp anywhere on the search path
    answerFileUnopenable,  // the fake, but a folder named "temp.txt" stands in the way
};

struct StanaCase {
    std::string name;  // letters and digits only, usable as a test name
    std::string stdinText;
    std::optional<std::string> beatFile;  // the text of "100.qrs"; none: no such file
    SamplerSetup sampler = SamplerSetup::fake;
    std::vector<FakeAnswer> answers;
    // The fake's answer to any argument list not in answers; none: it writes nothing.
    std::optional<std::string> otherAnswer;
    // The fake, after its answer, says it cannot find the record and exits with this status.
    std::optional<int> samplerFailsWith;
    std::string expectedStdout;  // byte for byte
    int expectedStatus = 0;
    std::vector<std::string> expectedStderr;  // fragments, each somewhere on the standard error
    bool pauseRuns = true;                    // whether the closing pause's prompt shows
    // Every sampler run's arguments in the order of the runs; none: not checked.
    std::optional<std::vector<std::string>> expectedRuns;
};

// The four prompts, as standard output holds them before anything else.
inline const std::string dialoguePrompts =
    "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: "
    "podaj graniczne nachylenie [tg]: podaj HR: ";

// A fragment of the closing pause's prompt outside Windows.
inline const std::string pausePromptFragment = "Nacisnij dowolny klawisz";

// The arguments stana gives rdsamp for the window FROM to TO (seconds).
std::string samplerArguments(const std::string& from, const std::string& to);

std::vector<StanaCase> stanaCases();

}  // namespace stanacases
