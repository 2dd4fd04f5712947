/*
 * Turns the command line into a CliOptions, or into an ExitStatus when parsing ends early. Options
 * are registered on one CLI11 app, partly here and partly through TagTestOptions and ShapeOptions,
 * then parsed, then checked for rules that span several options. Parsed values land in local
 * variables first and reach the request only after those checks. Parse failures and failed checks
 * are both thrown as CLI::ParseError, so one catch turns them into the exit status.
 */
#include "CliOptions.h"

#include <string>
#include <utility>
#include <vector>

#include "CommandLineHelp.h"
#include "EmptyValues.h"
#include "ShapeOptions.h"
#include "TagTestOptions.h"
#include "Version.h"

namespace tunewright::cli {
namespace {

constexpr const char* kProgram = "tunewright-cli";

constexpr const char* kDescription =
    "Writes an M3U playlist (UTF-8, one path per line) of the audio files under each\n"
    "DIRECTORY: the files whose path holds \".mp3\", \".mp4a\" or \".mp4p\" after its first\n"
    "character (with --modern, by the name's ending), a folder's files first, then its\n"
    "subfolders. With tag tests, only the files whose ID3 tag passes one of them.\n"
    "PATTERNS are regular expressions separated by ';', each a test of its own, matched\n"
    "at the start of the value with ASCII letter case ignored (with --modern, any\n"
    "letter's).\n";

// Plain text for the end of the help: nothing ties the option names and exit statuses here to the
// parser, so a change to either needs an edit here as well.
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
    "  # for a phone: titles and lengths, album order, paths as the phone sees them\n"
    "  tunewright-cli --extended --sort album --map ~/Music=/sdcard/Music -o phone.m3u ~/Music\n"
    "  # for a car stick: 1970s rock (both tests), shuffled, 7G at most, then copied\n"
    "  tunewright-cli --all --year 197 --genre Rock --shuffle --max-size 7G --relative \\\n"
    "    -o ~/Music/car.m3u ~/Music\n"
    "  rsync -a --files-from=$HOME/Music/car.m3u ~/Music/ /media/stick/\n"
    "\n"
    "Silent on success (-v says what was written); warnings go to standard error.\n"
    "Exit status: 0 when the playlist was written and everything read, 1 when nothing was\n"
    "written (the old playlist is kept; the message says why), 2 on a usage error, 3 when\n"
    "the playlist was written but some folders or files could not be read.";

// -o names the playlist, which only a dry run does without.
void checkOutput(const CLI::Option& output, const CLI::Option& dryRun, const std::string& given) {
    // The string alone cannot tell an absent -o from an empty one, so the option's count decides.
    // With neither -o nor -n this throws; -n alone passes.
    if (output.count() == 0 && dryRun.count() == 0) throw CLI::RequiredError("--output");
    // Holds for a dry run too: -n -o "" is refused although -n without -o is accepted.
    if (output.count() > 0 && given.empty())
        throw CLI::ValidationError("-o: PLAYLIST is empty (an unset variable?)");
}

}  // namespace

std::variant<CliOptions, ExitStatus> readCliOptions(int argc, const char* const* argv) {
    CLI::App app(kDescription, kProgram);
    setUsageLine(app, std::string(kProgram) + " [OPTIONS] -o PLAYLIST DIRECTORY...");
    app.footer(kExamples);
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_version_flag("--version", std::string(kProgram) + " " + kVersion,
                         "Print the version and exit");

    // CLI11 keeps references to these variables and fills them during parse, so they must outlive
    // it. An option that is not given leaves its variable at the value set here.
    std::string output;
    std::vector<std::string> roots;
    bool quiet = false;
    bool verbose = false;
    bool dryRun = false;
    bool modern = false;
    // Not marked required, because -n lifts the need for it; checkOutput settles that after
    // parsing.
    CLI::Option* outputOption =
        app.add_option("-o,--output", output,
                       "The playlist file; - for standard output (not needed with -n)")
            ->type_name("PLAYLIST")
            ->option_text("PLAYLIST");
    CLI::Option* quietOption =
        app.add_flag("-q,--quiet", quiet, "No progress line and no warnings");
    // The exclusion makes -q together with -v a usage error, in either order.
    app.add_flag("-v,--verbose", verbose,
                 "Say how many files were written, and how many with other audio names (.MP3, "
                 ".m4a, .flac, .ogg, .opus, .wav) were passed over, and what --modern would have "
                 "kept")
        ->excludes(quietOption);
    CLI::Option* dryRunOption =
        app.add_flag("-n,--dry-run", dryRun,
                     "Everything but writing: print \"N files\" on standard output, the playlist "
                     "left alone");
    app.add_flag("--modern", modern,
                 "Today's library: select the files whose name ends in .mp3, .m4a, .m4b, .mp4a, "
                 ".mp4p, .aac, .flac, .ogg, .oga, .opus, .wav, .aiff or .aif in any letter case; "
                 "read the tags of FLAC, Ogg Vorbis, Opus, Ogg FLAC and MP4 (.m4a, .m4b) files and "
                 "the ID3 chunk of WAV and AIFF files; take the "
                 "year from ID3v2.4's dates too, read a "
                 "bare genre number as \"(17)\" "
                 "is read, and ignore letter case across Unicode (BJÖRK finds Björk)");
    // Both take the app before it parses, and their results are read only afterwards, through
    // settings() and applyTo().
    TagTestOptions tagTests(app);
    ShapeOptions shapeOptions(app);
    app.add_option("DIRECTORY", roots, "A folder to walk, in order, exactly as given")
        ->option_text("...")
        ->required();

    CliOptions options;
    try {
        // The order matters: checkOutput reads the option counts and the string that parse fills
        // in.
        app.parse(argumentsWithEmptyValuesApart(app, argc, argv));
        checkGivenOnce(app);
        checkOutput(*outputOption, *dryRunOption, output);
        options.request.search = tagTests.settings();
        shapeOptions.applyTo(options.request);
        // An empty argument still satisfies required(), so it is caught here. For example, ~/Music
        // "" gives two roots, and the second stops the whole command.
        for (const std::string& root : roots)
            if (root.empty())
                throw CLI::ValidationError("a DIRECTORY is empty (an unset variable?)");
        // Told before anything is walked, by the file the name leads to, not by its spelling.
        if (output != "-" && PlaylistTarget(output).isStandardInput())
            throw CLI::ValidationError("--output " + output +
                                       " is the standard input; a playlist is written to a file "
                                       "or to standard output (-)");
    } catch (const CLI::ParseError& error) {
        // Requests for help or the version come this way as well, since CLI11 signals them with
        // exceptions derived from ParseError.
        return answer(app, error);
    }
    // Moved only after the loop above has checked each root; the local vector must not be read
    // from here on.
    options.request.roots = std::move(roots);
    // A dry run without -o writes nothing anywhere; relative paths start from the working
    // directory, as for standard output.
    options.request.output =
        output == "-" || output.empty() ? PlaylistTarget::standardOutput() : PlaylistTarget(output);
    options.quiet = quiet;
    options.verbose = verbose;
    options.request.dryRun = dryRun;
    // The verbose flag sets two fields: the run is asked to count the other audio names only when
    // -v is given.
    options.request.countOtherAudioNames = verbose;
    options.request.modern = modern;
    return options;
}

}  // namespace tunewright::cli
