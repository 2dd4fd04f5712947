/*
 * Turns a CLI11 parse exception into printed text and an exit status, and installs a formatter
 * whose usage line is fixed text. The help page and the usage errors both take that line from the
 * app's formatter, so setUsageLine() has to run before anything is answered.
 */
#include "CommandLineHelp.h"

#include <iostream>
#include <memory>
#include <utility>

namespace tunewright::cli {
namespace {

// CLI11's help page with a usage line of our own.
class UsageLineFormatter : public CLI::Formatter {
  public:
    explicit UsageLineFormatter(std::string usage) : usage_(std::move(usage)) {}
    std::string make_usage(const CLI::App*, std::string) const override {
        return "Usage: " + usage_ + "\n";
    }

  private:
    std::string usage_;
};

std::string usageLine(const CLI::App& app) {
    const auto formatter = std::dynamic_pointer_cast<const CLI::Formatter>(app.get_formatter());
    // The cast gives null for a formatter not derived from CLI::Formatter; the error is then
    // printed without a usage line.
    return formatter ? formatter->make_usage(&app, app.get_name()) : "";
}

}  // namespace

void setUsageLine(CLI::App& app, const std::string& usage) {
    app.formatter(std::make_shared<UsageLineFormatter>(usage));
}

ExitStatus answer(const CLI::App& app, const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
        return {app.exit(error)};
    std::cerr << app.get_name() << ": " << error.what() << "\n"
              << usageLine(app) << "Run '" << app.get_name() << " --help' for the options.\n";
    return {kUsageErrorStatus};
}

}  // namespace tunewright::cli
