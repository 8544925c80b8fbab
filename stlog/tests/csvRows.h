// The adaptive log read back by its header's names, for the tests that run
// stlog: each line a map from column name to field, a field missing at the
// end of a line (an empty last column) as the empty text.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace stlog::testing {

using CsvRow = std::map<std::string, std::string>;

inline std::vector<CsvRow> readCsv(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> names;
    std::istringstream header(line);
    for (std::string name; std::getline(header, name, ',');) names.push_back(name);
    std::vector<CsvRow> rows;
    while (std::getline(lines, line)) {
        CsvRow row;
        std::istringstream fields(line);
        std::size_t column = 0;
        for (std::string field; std::getline(fields, field, ',');) row[names.at(column++)] = field;
        for (; column < names.size(); ++column) row[names[column]] = "";
        rows.push_back(row);
    }
    return rows;
}

}  // namespace stlog::testing
