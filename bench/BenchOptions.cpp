#include "BenchOptions.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "SemicolonList.h"
#include "TagFields.h"

namespace bench {
namespace {

// The field an option such as --artist sets.
const tunewright::TagFieldInfo* fieldOption(std::string_view option) {
    if (!option.starts_with("--")) return nullptr;
    return tunewright::tagFieldByKey(option.substr(2));
}

constexpr const char* kUsageRest =
    "                      [--one-at-a-time | --gui]\n"
    "Runs one playlist generation as the main window's \"OK\" does and prints one JSON line:\n"
    "files visited, files selected, lines written, wall seconds, files per second, peak RSS.\n"
    "TEXT is the directories text (';' between directories), COMPARISON is e.g. Equals or\n"
    "\"Is Not\", PATTERNS the ';'-separated expressions. --one-at-a-time reads each tag in its\n"
    "turn instead of many at once through io_uring. --gui runs it in the real main window\n"
    "(needs an X display, e.g. xvfb-run).\n";

}  // namespace

BenchOptions parseBenchOptions(int argc, const char* const* argv) {
    BenchOptions options;
    bool haveDirs = false;
    bool haveOut = false;
    // The value after the option at argv[i]; throws when the command line ends first.
    auto value = [&](int& i, std::string_view option) -> std::string {
        if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dirs") {
            options.directoriesText = value(i, arg);
            haveDirs = true;
        } else if (arg == "--out") {
            options.request.output = value(i, arg);
            haveOut = true;
        } else if (arg == "--gui") {
            options.gui = true;
        } else if (arg == "--one-at-a-time") {
            options.request.tagReads = tunewright::TagReads::OneAtATime;
        } else if (const tunewright::TagFieldInfo* field = fieldOption(arg)) {
            options.request.search.*field->comparison = value(i, arg);
            options.request.search.*field->pattern = value(i, arg);
        } else {
            throw UsageError("unknown option " + std::string(arg));
        }
    }
    // The "OK" handler runs nothing without an output path or with an empty directories text.
    if (!haveDirs || options.directoriesText.empty())
        throw UsageError("--dirs needs at least one directory");
    if (!haveOut) throw UsageError("--out is required");
    if (options.gui && options.request.tagReads != tunewright::TagReads::InFlight)
        throw UsageError("--one-at-a-time is for the headless run: the window reads as it does");
    const std::vector<std::string_view> roots =
        tunewright::cutAtSemicolons(options.directoriesText);
    options.request.roots.assign(roots.begin(), roots.end());
    return options;
}

std::string usage() {
    std::string fieldOptions;
    for (const tunewright::TagFieldInfo& field : tunewright::kTagFields)
        fieldOptions += (fieldOptions.empty() ? "--" : "|--") + std::string(field.key);
    return "usage: playlist_bench --dirs TEXT --out PATH\n"
           "                      [" +
           fieldOptions + " COMPARISON PATTERNS]...\n" + kUsageRest;
}

std::optional<BenchOptions> parseOrExplain(int argc, const char* const* argv) {
    try {
        return parseBenchOptions(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "playlist_bench: " << e.what() << "\n" << usage();
        return std::nullopt;
    }
}

}  // namespace bench
