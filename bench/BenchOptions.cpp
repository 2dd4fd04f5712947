/*
 * Turns the benchmark's command line into a run request, or into an exit status once help or an
 * error has been answered. Options are registered first with the variables they fill, then parsed,
 * and only then are the mode flags and the directories text translated into the request's fields.
 * The registered variables have to outlive the parse, so they live in the same function as the
 * parser.
 */
#include "BenchOptions.h"

#include <string_view>
#include <vector>

#include "CommandLineHelp.h"
#include "SemicolonList.h"
#include "TagTestOptions.h"

namespace bench {
namespace {

constexpr const char* kDescription =
    "Runs one playlist generation as the main window's \"OK\" does and prints one JSON line:\n"
    "files visited, files selected, lines written, wall seconds, files per second, peak RSS.\n";

}  // namespace

std::variant<BenchOptions, tunewright::cli::ExitStatus> readBenchOptions(int argc,
                                                                         const char* const* argv) {
    namespace cli = tunewright::cli;
    CLI::App app(kDescription, "playlist_bench");
    cli::setUsageLine(app, "playlist_bench --dirs TEXT --out PATH [OPTIONS]");
    BenchOptions options;
    std::string output;
    // required() asks only that the option is present; an empty text is refused separately after
    // the parse.
    app.add_option("--dirs", options.directoriesText,
                   "The directories text, as typed into the window (';' between directories)")
        ->required();
    app.add_option("--out", output, "The playlist file")->type_name("PATH")->required();
    CLI::Option* gui = app.add_flag(
        "--gui", options.gui, "Run it in the real main window (needs an X display, e.g. xvfb-run)");
    bool oneAtATime = false;
    app.add_flag("--one-at-a-time", oneAtATime,
                 "List each folder and read each tag in its turn, instead of many at once")
        ->excludes(gui);
    bool foldersOneAtATime = false;
    app.add_flag("--folders-one-at-a-time", foldersOneAtATime,
                 "List each folder in its turn, instead of many ahead of the walk")
        ->excludes(gui);
    // Adds its options to app, so it has to be constructed before the parse; its settings are read
    // only afterwards.
    cli::TagTestOptions tagTests(app);
    try {
        app.parse(argc, argv);
        options.request.search = tagTests.settings();
    } catch (const CLI::ParseError& error) {
        return cli::answer(app, error);
    }
    // The "OK" handler runs nothing with an empty directories text.
    if (options.directoriesText.empty())
        return cli::answer(app, CLI::ValidationError("--dirs needs at least one directory"));
    options.request.output = output;
    if (oneAtATime) options.request.tagReads = tunewright::TagReads::OneAtATime;
    // --one-at-a-time covers folders as well, so giving both flags equals giving it alone.
    if (oneAtATime || foldersOneAtATime)
        options.request.folderReads = tunewright::FolderReads::OneAtATime;
    const std::vector<std::string_view> roots =
        tunewright::cutAtSemicolons(options.directoriesText);
    options.request.roots.assign(roots.begin(), roots.end());
    return options;
}

}  // namespace bench
