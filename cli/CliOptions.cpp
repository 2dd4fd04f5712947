#include "CliOptions.h"

#include <string>
#include <utility>
#include <vector>

#include "CommandLineHelp.h"
#include "TagTestOptions.h"
#include "Version.h"

namespace tunewright::cli {
namespace {

constexpr const char* kProgram = "tunewright-cli";

constexpr const char* kDescription =
    "Writes an M3U playlist (UTF-8, one path per line) of the audio files under each\n"
    "DIRECTORY: the files whose path holds \".mp3\", \".mp4a\" or \".mp4p\" after its first\n"
    "character, a folder's files first, then its subfolders. With tag tests, only the\n"
    "files whose ID3 tag passes one of them. PATTERNS are regular expressions\n"
    "separated by ';', each a test of its own, matched at the start of the value with\n"
    "ASCII letter case ignored.\n";

constexpr const char* kExamples =
    "Examples:\n"
    "  # every audio file under two folders\n"
    "  tunewright-cli -o all.m3u ~/Music /srv/music\n"
    "  # \"Equals\": artists that start with Queen or with Wings, letter case ignored\n"
    "  tunewright-cli --artist 'Queen;Wings' -o bands.m3u ~/Music\n"
    "  # \"Is Not\": every song but Rock, songs without a genre included\n"
    "  tunewright-cli --not-genre Rock -o calm.m3u ~/Music\n"
    "  # two fields: Queen, or any song of the 1970s; the playlist to standard output\n"
    "  tunewright-cli --artist Queen --year 197 -o - ~/Music | wc -l\n"
    "\n"
    "Exit status: 0 when the playlist was written, 1 when the run failed (the message\n"
    "says why), 2 on a usage error.";

}  // namespace

std::variant<CliOptions, ExitStatus> readCliOptions(int argc, const char* const* argv) {
    CLI::App app(kDescription, kProgram);
    setUsageLine(app, std::string(kProgram) + " [OPTIONS] -o PLAYLIST DIRECTORY...");
    app.footer(kExamples);
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", std::string(kProgram) + " " + kVersion,
                         "Print the version and exit");

    std::string output;
    std::vector<std::string> roots;
    bool quiet = false;
    app.add_option("-o,--output", output, "The playlist file; - for standard output")
        ->type_name("PLAYLIST")
        ->option_text("PLAYLIST")
        ->required();
    app.add_flag("-q,--quiet", quiet, "No progress line, no final status");
    TagTestOptions tagTests(app);
    app.add_option("DIRECTORY", roots, "A folder to walk, in order, exactly as given")
        ->option_text("...")
        ->required();

    CliOptions options;
    try {
        app.parse(argc, argv);
        options.request.search = tagTests.settings();
    } catch (const CLI::ParseError& error) {
        return answer(app, error);
    }
    options.request.roots = std::move(roots);
    options.request.output =
        output == "-" ? PlaylistTarget::standardOutput() : PlaylistTarget(output);
    options.quiet = quiet;
    return options;
}

}  // namespace tunewright::cli
