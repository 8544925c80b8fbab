// Text made fit for a message: the cut and masking of quoted text.
#include "common/messageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::printable;
using common::quotable;

// Both functions get the same text, as they differ only in the cut: 42 characters become 40 and
// "..." from quotable and stay 42 from printable.
TEST(MessageText, QuotedTextIsCutAfterFortyCharactersAndMasked) {
    const std::string forty(40, 'a');
    const struct {
        const char* name;
        std::string text;
        std::string quoted;
        std::string printed;
    } cases[] = {
        {"plain", "100.hea", "100.hea", "100.hea"},
        {"empty", "", "", ""},
        {"forty characters stay whole", forty, forty, forty},
        {"longer text is cut", forty + "bc", forty + "...", forty + "bc"},
        {"line break", "a\nb", "a?b", "a?b"},
        {"tab and carriage return", "a\tb\r", "a?b?", "a?b?"},
        {"escape and delete", "\x1b[2J\x7f", "?[2J?", "?[2J?"},
        {"bytes beyond ASCII", "\xc3\xa9", "??", "??"},
        {"a zero byte", std::string("a\0b", 3), "a?b", "a?b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quotable(c.text), c.quoted);
        EXPECT_EQ(printable(c.text), c.printed);
    }
}

}  // namespace
