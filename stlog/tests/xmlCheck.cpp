// Well-formedness as the tests need it: one root, matched tags, quoted and
// unique attributes, known entities, no stray '<' or '&'.
#include "stlog/tests/xmlCheck.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace stlogtest {

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
}

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    XmlDocument read() {
        skipProlog();
        std::vector<std::size_t> open;  // indices into elements_ of the open elements
        bool rootSeen = false;
        while (error_.empty() && at_ < text_.size()) {
            if (text_.compare(at_, 4, "<!--") == 0) {
                skip("-->");
            } else if (text_.compare(at_, 2, "</") == 0) {
                at_ += 2;
                const std::string name = readName();
                skipSpace();
                if (!expect('>')) break;
                if (open.empty() || elements_[open.back()].name != name) {
                    fail("closing tag </" + name + "> does not match");
                    break;
                }
                open.pop_back();
            } else if (text_[at_] == '<') {
                if (open.empty() && rootSeen) {
                    fail("a second root element");
                    break;
                }
                rootSeen = true;
                const bool empty = readStartTag(static_cast<int>(open.size()));
                if (!empty) open.push_back(elements_.size() - 1);
            } else {
                const std::string characters = readText();
                if (open.empty() && characters.find_first_not_of(" \t\r\n") != std::string::npos)
                    fail("text outside the root element");
                else if (!open.empty())
                    elements_[open.back()].text += characters;
            }
        }
        if (error_.empty() && !open.empty())
            fail("element <" + elements_[open.back()].name + "> not closed");
        if (error_.empty() && !rootSeen) fail("no root element");
        return XmlDocument{error_, elements_};
    }

private:
    void fail(const std::string& message) {
        if (error_.empty()) error_ = "at offset " + std::to_string(at_) + ": " + message;
    }
    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    void skip(const char* end) {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string::npos) {
            fail(std::string("no closing ") + end);
            at_ = text_.size();
        } else {
            at_ = found + std::char_traits<char>::length(end);
        }
    }
    void skipProlog() {
        if (text_.compare(0, 5, "<?xml") == 0) skip("?>");
    }
    bool expect(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        fail(std::string("expected '") + c + "'");
        return false;
    }
    std::string readName() {
        const std::size_t start = at_;
        while (at_ < text_.size() && isNameChar(text_[at_])) ++at_;
        if (at_ == start) fail("expected a name");
        return text_.substr(start, at_ - start);
    }
    // Character data up to the next '<', with its entities resolved.
    std::string readText(char quote = '\0') {
        std::string out;
        while (at_ < text_.size() && text_[at_] != '<' && (quote == '\0' || text_[at_] != quote)) {
            if (text_[at_] == '&') {
                const std::size_t end = text_.find(';', at_);
                const std::string entity =
                    end == std::string::npos ? "" : text_.substr(at_, end - at_ + 1);
                if (entity == "&amp;")
                    out += '&';
                else if (entity == "&lt;")
                    out += '<';
                else if (entity == "&gt;")
                    out += '>';
                else if (entity == "&quot;")
                    out += '"';
                else if (entity == "&apos;")
                    out += '\'';
                else if (entity.size() > 3 && entity[1] == '#')
                    out += '?';
                else {
                    fail("unknown entity");
                    return out;
                }
                at_ += entity.size();
            } else {
                out += text_[at_++];
            }
        }
        if (quote != '\0' && at_ < text_.size() && text_[at_] == '<')
            fail("'<' in an attribute value");
        return out;
    }
    // Reads one start tag; true when it closes itself.
    bool readStartTag(int depth) {
        ++at_;
        XmlElement element;
        element.name = readName();
        element.depth = depth;
        while (error_.empty()) {
            skipSpace();
            if (text_.compare(at_, 2, "/>") == 0) {
                at_ += 2;
                elements_.push_back(element);
                return true;
            }
            if (at_ < text_.size() && text_[at_] == '>') {
                ++at_;
                elements_.push_back(element);
                return false;
            }
            const std::string name = readName();
            skipSpace();
            if (!expect('=')) break;
            skipSpace();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
                fail("attribute value not quoted");
                break;
            }
            const char quote = text_[at_++];
            const std::string value = readText(quote);
            if (!expect(quote)) break;
            if (!element.attributes.emplace(name, value).second)
                fail("attribute " + name + " twice");
        }
        elements_.push_back(element);
        return true;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    std::string error_;
    std::vector<XmlElement> elements_;
};

}  // namespace

XmlDocument readXml(const std::string& text) { return Reader(text).read(); }

std::vector<XmlElement> withClasses(const XmlDocument& document, const std::string& name,
                                    const std::vector<std::string>& classes) {
    std::vector<XmlElement> found;
    for (const XmlElement& element : document.elements) {
        if (element.name != name) continue;
        const auto cls = element.attributes.find("class");
        if (cls == element.attributes.end()) continue;
        std::istringstream words(cls->second);
        std::vector<std::string> have;
        for (std::string word; words >> word;) have.push_back(word);
        bool all = true;
        for (const std::string& wanted : classes)
            all = all && std::find(have.begin(), have.end(), wanted) != have.end();
        if (all) found.push_back(element);
    }
    return found;
}

}  // namespace stlogtest
