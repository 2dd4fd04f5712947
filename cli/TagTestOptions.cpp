/*
 * Gives each tag field a pair of options and turns what was typed into SearchSettings. The
 * constructor walks kTagFields and binds both lists of a field's slot in given_; after the parse,
 * settings() walks the same table with the same index(), so the two agree on the slots. CLI11
 * collects every repeat, and the limit of one test per field is enforced in settings().
 */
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

// Throws when a field was given more than one test.
void checkOneTest(const std::string& key, std::size_t equals, std::size_t isNot) {
    const std::string rule = "; at most one test per field";
    // Tested first, so "--artist A --artist B --not-artist C" is reported as given together, not
    // as given twice.
    if (equals > 0 && isNot > 0)
        throw CLI::ValidationError("--" + key + " and --not-" + key + " given together" + rule);
    if (equals > 1) throw CLI::ValidationError("--" + key + " given twice" + rule);
    if (isNot > 1) throw CLI::ValidationError("--not-" + key + " given twice" + rule);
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
        checkOneTest(std::string(field.key), given.equals.size(), given.isNot.size());
        // Asks whether the list holds a value, not whether the value has text: an empty pattern
        // that was given is still a test.
        const bool equals = !given.equals.empty();
        if (!equals && given.isNot.empty()) continue;
        settings.*field.comparison = equals ? "Equals" : "Is Not";
        // checkOneTest() has thrown for longer lists, so front() is the only value.
        settings.*field.pattern = equals ? given.equals.front() : given.isNot.front();
    }
    return settings;
}

}  // namespace tunewright::cli
