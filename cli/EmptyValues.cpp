/*
 * Works on both sides of app.parse(): argumentsWithEmptyValuesApart() rewrites argv before it, and
 * checkGivenOnce() reads the options' counts after it. Both ask `app` about its options, so these
 * must have been added already.
 */
#include "EmptyValues.h"

#include <algorithm>

namespace tunewright::cli {
namespace {

// Whether `argument` is "--NAME=" for an option of `app` that takes a value.
bool isGluedEmptyValue(const CLI::App& app, const std::string& argument) {
    // The shortest match has four characters, as in "--x="; a bare "--=" names no option.
    if (argument.size() < 4 || !argument.starts_with("--") || !argument.ends_with('='))
        return false;
    const CLI::Option* option = app.get_option_no_throw(argument.substr(0, argument.size() - 1));
    // A flag has type size 0, so its "--NAME=" is left as it is.
    return option && option->get_type_size() > 0;
}

}  // namespace

std::vector<std::string> argumentsWithEmptyValuesApart(const CLI::App& app, int argc,
                                                       const char* const* argv) {
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--") optionsEnded = true;
        if (!optionsEnded && isGluedEmptyValue(app, argument)) {
            argument.pop_back();
            arguments.push_back(std::move(argument));
            arguments.emplace_back();
            continue;
        }
        arguments.push_back(std::move(argument));
    }
    // CLI11 takes arguments from the back of the vector: "--artist= A" is collected as "--artist",
    // "", "A" and returned as "A", "", "--artist".
    std::reverse(arguments.begin(), arguments.end());
    return arguments;
}

void checkGivenOnce(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional() ||
            option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll)
            continue;
        if (option->count() > 1)
            throw CLI::ValidationError(option->get_name() + " given more than once");
    }
}

}  // namespace tunewright::cli
