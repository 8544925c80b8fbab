// The grammar of the tools' command lines.
#include "common/optionReader.h"

#include "common/messageText.h"

#include <cstring>

namespace common {

namespace {

bool looksLikeOption(const std::string& argument) {
    return argument.size() >= 2 && argument[0] == '-';
}

std::optional<std::size_t> optionIndex(const OptionTable& table, std::string_view spelled) {
    for (std::size_t i = 0; i < table.options.size(); ++i) {
        const KnownOption& option = table.options[i];
        if (spelled == option.name || (option.alias != nullptr && spelled == option.alias))
            return i;
    }
    return std::nullopt;
}

// The first two options of a group that were both given, in the group's order.
std::optional<std::string> excludedPair(const OptionTable& table, const GivenOptions& given) {
    for (const std::vector<const char*>& group : table.exclusive) {
        const char* first = nullptr;
        for (const char* name : group) {
            const std::optional<std::size_t> index = optionIndex(table, name);
            if (!index || !given.options[*index].given) continue;
            if (first == nullptr)
                first = name;
            else
                return std::string(first) + " and " + name + " exclude each other";
        }
    }
    return std::nullopt;
}

}  // namespace

Result<GivenOptions> readOptions(const std::vector<std::string>& arguments,
                                 const OptionTable& table) {
    GivenOptions given;
    given.options.resize(table.options.size());
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !looksLikeOption(argument)) {
            if (!table.operands) return failure("unexpected argument " + quoted(argument));
            given.operands.push_back(argument);
            continue;
        }
        if (argument == "--" && table.operands) {
            optionsEnded = true;
            continue;
        }
        // What follows is not read: whatever it holds, the help is asked for.
        if (argument == "-h" || argument == "--help") {
            given.helpWanted = true;
            return success(std::move(given));
        }
        // --name=VALUE: only long options, so that a short one's value may
        // begin with '=' as any other character.
        std::string_view spelled = argument;
        std::optional<std::string> attached;
        if (const std::size_t equals = argument.find('=');
            argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            spelled = std::string_view(argument).substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        const std::optional<std::size_t> index = optionIndex(table, spelled);
        if (!index) return failure("unknown option " + quoted(spelled));
        const KnownOption& known = table.options[*index];
        GivenOption& option = given.options[*index];
        const std::string name(spelled);
        if (option.given && !known.repeatable) return failure(name + " given twice");
        option.given = true;
        if (known.values == OptionValues::none) {
            if (attached) return failure(name + " takes no value");
            continue;
        }
        if (attached) {
            if (attached->empty()) return failure(name + " needs a value");
            option.values.push_back(std::move(*attached));
        } else {
            // Words are told from options; a single value is taken as it is.
            if (i + 1 == arguments.size() || arguments[i + 1].empty() ||
                (known.values == OptionValues::words && looksLikeOption(arguments[i + 1])))
                return failure(name + " needs a value");
            option.values.push_back(arguments[++i]);
        }
        // The words after the first stop at an option, an empty word or, for
        // a second value, after one.
        const std::size_t most = known.values == OptionValues::words      ? arguments.size()
                                 : known.values == OptionValues::oneOrTwo ? 1
                                                                          : 0;
        for (std::size_t more = 0; more < most && i + 1 < arguments.size(); ++more) {
            const std::string& next = arguments[i + 1];
            if (next.empty() || looksLikeOption(next)) break;
            option.values.push_back(arguments[++i]);
        }
    }
    if (const std::optional<std::string> excluded = excludedPair(table, given))
        return failure(*excluded);
    return success(std::move(given));
}

Failure missingOption(std::string_view what, std::string_view shown) {
    return failure("no " + std::string(what) + " given (" + std::string(shown) + ")");
}

}  // namespace common
