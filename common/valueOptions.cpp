// Reading options that take one value each.
#include "common/valueOptions.h"

#include "common/messageText.h"

namespace record {

namespace {

// The index found is also the option's place in GivenValues::values. When two entries share a
// spelling, the first one wins.
std::optional<std::size_t> optionIndex(const std::vector<ValueOption>& options,
                                       const std::string& flag) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The null check must come first, since a std::string may not be compared with a null
        // pointer.
        if (flag == options[i].name || (options[i].alias != nullptr && flag == options[i].alias))
            return i;
    }
    return std::nullopt;
}

}  // namespace

common::Result<GivenValues> readValueOptions(const std::vector<std::string>& arguments,
                                             const std::vector<ValueOption>& options,
                                             const std::string& usage) {
    GivenValues given;
    // One empty slot per option, so every index from optionIndex is valid and an option not given
    // stays without a value.
    given.values.resize(options.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "-h" || flag == "--help") {
            given.helpWanted = true;
            // Reading goes on after help, so a later mistake still fails the whole call: -h -x is
            // an error.
            continue;
        }
        const std::optional<std::size_t> index = optionIndex(options, flag);
        if (!index) return common::failure("unknown option \"" + quotable(flag) + "\"; " + usage);
        // The end is tested first, so that arguments[i + 1] exists when it is read.
        if (i + 1 == arguments.size() || arguments[i + 1].empty())
            return common::failure(flag + " needs a value; " + usage);
        std::optional<std::string>& value = given.values[*index];
        if (value.has_value()) return common::failure(flag + " given twice");
        // Stepping over the value keeps the loop from reading it as a flag; in -r -t the second
        // word is the value of -r.
        value = arguments[++i];
    }
    return common::success(std::move(given));
}

}  // namespace record
