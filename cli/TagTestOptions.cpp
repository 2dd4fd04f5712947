#include "TagTestOptions.h"

namespace tunewright::cli {
namespace {

// One form of a field's test: takes one PATTERNS value each time it is given.
void addTest(CLI::App& app, const std::string& name, std::vector<std::string>& values,
             const std::string& description) {
    app.add_option(name, values, description)
        ->type_name("PATTERNS")
        ->option_text("PATTERNS")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->group("Tag tests (a file is kept when any one test passes)");
}

}  // namespace

TagTestOptions::TagTestOptions(CLI::App& app) {
    for (const TagFieldInfo& field : kTagFields) {
        const std::string key(field.key);
        Given& given = given_[index(field.field)];
        addTest(app, "--" + key, given.equals, key + " matches one of PATTERNS (\"Equals\")");
        addTest(app, "--not-" + key, given.isNot,
                key + " does not match one of PATTERNS (\"Is Not\")");
    }
}

SearchSettings TagTestOptions::settings() const {
    SearchSettings settings;
    for (const TagFieldInfo& field : kTagFields) {
        const Given& given = given_[index(field.field)];
        const std::string option = "--" + std::string(field.key);
        if (!given.equals.empty() && !given.isNot.empty())
            throw CLI::ValidationError(option + " and --not-" + std::string(field.key) +
                                       " given together; at most one test per field");
        if (given.equals.size() > 1 || given.isNot.size() > 1)
            throw CLI::ValidationError((given.equals.empty() ? "--not-" : "--") +
                                       std::string(field.key) +
                                       " given twice; at most one test per field");
        if (!given.equals.empty()) {
            settings.*field.comparison = "Equals";
            settings.*field.pattern = given.equals.front();
        } else if (!given.isNot.empty()) {
            settings.*field.comparison = "Is Not";
            settings.*field.pattern = given.isNot.front();
        }
    }
    return settings;
}

}  // namespace tunewright::cli
