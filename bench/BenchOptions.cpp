#include "BenchOptions.h"

#include <iostream>
#include <string_view>

namespace bench {
namespace {

// The comparison and pattern string an option such as --artist sets.
struct FieldOption {
    std::string_view name;
    std::string tunewright::SearchSettings::*comparison;
    std::string tunewright::SearchSettings::*patterns;
};

using S = tunewright::SearchSettings;
constexpr FieldOption kFieldOptions[] = {
    {"--album", &S::compAlbum, &S::schAlbum}, {"--artist", &S::compArtist, &S::schArtist},
    {"--title", &S::compTitle, &S::schTitle}, {"--year", &S::compYear, &S::schYear},
    {"--genre", &S::compGenre, &S::schGenre},
};

const FieldOption* fieldOption(std::string_view name) {
    for (const FieldOption& option : kFieldOptions)
        if (option.name == name) return &option;
    return nullptr;
}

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
            options.request.directoriesText = value(i, arg);
            haveDirs = true;
        } else if (arg == "--out") {
            options.request.outputPath = value(i, arg);
            haveOut = true;
        } else if (arg == "--gui") {
            options.gui = true;
        } else if (arg == "--one-at-a-time") {
            options.request.tagReads = tunewright::TagReads::OneAtATime;
        } else if (const FieldOption* field = fieldOption(arg)) {
            options.request.search.*field->comparison = value(i, arg);
            options.request.search.*field->patterns = value(i, arg);
        } else {
            throw UsageError("unknown option " + std::string(arg));
        }
    }
    // The "OK" handler runs nothing without an output path or with an empty directories text.
    if (!haveDirs || options.request.directoriesText.empty())
        throw UsageError("--dirs needs at least one directory");
    if (!haveOut) throw UsageError("--out is required");
    if (options.gui && options.request.tagReads != tunewright::TagReads::InFlight)
        throw UsageError("--one-at-a-time is for the headless run: the window reads as it does");
    return options;
}

std::optional<BenchOptions> parseOrExplain(int argc, const char* const* argv) {
    try {
        return parseBenchOptions(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "playlist_bench: " << e.what() << "\n" << kUsage;
        return std::nullopt;
    }
}

}  // namespace bench
