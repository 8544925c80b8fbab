// A small XML reader for the tests: says whether a document is well-formed and
// lists its elements with their attributes, so that tests can count marks.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace stlogtest {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;  // values with their entities resolved
    std::string text;                               // character data directly inside
    int depth = 0;                                  // 0 for the root
};

struct XmlDocument {
    std::string error;                 // empty when the document is well-formed
    std::vector<XmlElement> elements;  // in document order
};

XmlDocument readXml(const std::string& text);

// Elements whose class attribute holds every word of 'classes'.
std::vector<XmlElement> withClasses(const XmlDocument& document, const std::string& name,
                                    const std::vector<std::string>& classes);

}  // namespace stlogtest
