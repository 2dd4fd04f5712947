// Empty option values spelt the way people type them. CLI11 reads "--artist=" as "--artist" with
// no value and then takes the next argument as its value ("--artist= A B" would test the
// pattern "A"); and it lets an option that takes one value or none be given twice, keeping the
// last. Here the first is made an empty value and the second a usage error.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace tunewright::cli {

// The arguments after the program's name, each "--NAME=" of an option of `app` that takes a
// value given as "--NAME" and an empty argument, up to a "--". In reverse order, as
// CLI::App::parse(std::vector<std::string>&) takes them.
std::vector<std::string> argumentsWithEmptyValuesApart(const CLI::App& app, int argc,
                                                       const char* const* argv);

// After app.parse(): throws CLI::ValidationError naming the first option that was given more
// than once, of those that are not collected (CLI::MultiOptionPolicy::TakeAll) and not
// positional.
void checkGivenOnce(const CLI::App& app);

}  // namespace tunewright::cli
