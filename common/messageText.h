// Text from the user or from a file, made fit to stand in a message: a name or
// a token must not break a message over several lines or make it huge.
#pragma once

#include <string>
#include <string_view>

namespace common {

// What becomes of the bytes beyond ASCII. The tools mask them, so that a
// message is plain ASCII whatever the input; stana keeps them, as it echoes
// a word the operator typed in the letters of the console's code page.
enum class BeyondAscii { masked, kept };

// text for a message: control characters shown as '?', cut after a few dozen
// characters so that a huge token cannot make a huge message.
std::string quotable(std::string_view text, BeyondAscii beyondAscii = BeyondAscii::masked);

// quotable(text) in double quotes, as messages show a token.
std::string quoted(std::string_view text, BeyondAscii beyondAscii = BeyondAscii::masked);

// text for a message, whole, with control characters shown as '?': a name
// from the command line must not break a message over several lines.
std::string printable(std::string_view text, BeyondAscii beyondAscii = BeyondAscii::masked);

}  // namespace common
