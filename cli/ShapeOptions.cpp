/*
 * Registers the options that shape a playlist with CLI11 and later copies their values into a
 * PlaylistRequest. The constructor binds each option to a member, so the parse writes straight
 * into this object, and applyTo() has to come after that parse. Counts, sizes and mappings stay
 * text until applyTo(), which throws CLI::ValidationError for text it cannot use. Conflicts
 * between options, such as --map with --relative, are declared to CLI11 and fail during the parse
 * itself.
 */
#include "ShapeOptions.h"

#include <random>

#include "PathText.h"
#include "ShapeValues.h"

namespace tunewright::cli {
namespace {

constexpr const char* kShapeGroup = "Playlist form (the window's playlist without them)";

// Each fault gets its own message: a missing FROM quotes the whole value, while a control
// character in TO is shown alone first and then within the value.
PathMapping mappingGiven(const std::string& given) {
    const ParsedMapping parsed = parseMapping(given);
    if (parsed.fault == MappingFault::NoFrom)
        throw CLI::ValidationError("--map takes FROM=TO with a FROM that is not empty, not '" +
                                   given + "'");
    if (parsed.fault == MappingFault::ControlInTo)
        throw CLI::ValidationError("--map: TO may not hold a control character, as '" +
                                   base::displayText(std::string(1, parsed.control)) + "' in '" +
                                   base::displayText(given) + "'");
    return parsed.mapping;
}

// The value of an option that takes a whole number; CLI11's own conversion would take "-1".
std::uint64_t countGiven(const char* option, const std::string& given) {
    const std::optional<std::uint64_t> count = parseCount(given);
    if (!count)
        throw CLI::ValidationError(std::string(option) + " takes a whole number, not '" + given +
                                   "'");
    return *count;
}

}  // namespace

ShapeOptions::ShapeOptions(CLI::App& app) {
    app.add_flag("--all", all_,
                 "Keep a file only when every tested field passes (a field passes when any of "
                 "its tests does)")
        ->group("Tag tests (a file is kept when any one test passes)");
    // The pointer is kept for the excludes() call of --map, so this option has to be added before
    // that one; `sort` and `shuffle` serve later options in the same way.
    CLI::Option* relative =
        app.add_flag("--relative", relative_,
                     "Write paths relative to the playlist's folder (with -o -, to the working "
                     "directory)")
            ->group(kShapeGroup);
    // allow_extra_args(false) lets each --map take one value, so a DIRECTORY after it is not
    // swallowed as a second mapping. TakeAll keeps every repeat, and checkGivenOnce() passes over
    // options with that policy.
    app.add_option("--map", maps_,
                   "Write paths that start with the folder FROM as starting with the folder TO "
                   "instead (an empty TO: relative to FROM); may repeat, the longest FROM wins")
        ->type_name("FROM=TO")
        ->option_text("FROM=TO")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->excludes(relative)
        ->group(kShapeGroup);
    app.add_flag("--extended", extended_,
                 "Extended M3U: #EXTM3U first, #EXTINF:<seconds>,<artist> - <title> before "
                 "each path")
        ->group(kShapeGroup);
    // The words listed here must all be known to parseOrder(), since applyTo() calls value() on
    // its result without a test.
    CLI::Option* sort =
        app.add_option("--sort", sort_,
                       "walk: as the walk meets the files (default); path: byte order of the "
                       "lines; album: album artist, album, folder, disc, track, then path")
            ->type_name("ORDER")
            ->option_text("walk|path|album")
            ->check(CLI::IsMember({"walk", "path", "album"}))
            ->group(kShapeGroup);
    // Only a --sort that was given conflicts; the default "walk" held in sort_ does not count, so
    // --shuffle alone is accepted.
    CLI::Option* shuffle =
        app.add_flag("--shuffle", shuffle_, "A random order")->excludes(sort)->group(kShapeGroup);
    seedOption_ = app.add_option("--seed", seed_, "With --shuffle: the same N gives the same order")
                      ->type_name("N")
                      ->option_text("N")
                      ->needs(shuffle)
                      ->group(kShapeGroup);
    app.add_flag("--unique", unique_,
                 "Write a file met twice, however its path is spelt, at its first place only")
        ->group(kShapeGroup);
    maxFilesOption_ =
        app.add_option("--max-files", maxFiles_, "At most N files: the start of the ordered list")
            ->type_name("N")
            ->option_text("N")
            ->group(kShapeGroup);
    maxSizeOption_ =
        app.add_option(
               "--max-size", maxSize_,
               "At most SIZE bytes of files (K, M, G: 1024-based): the longest start of the "
               "ordered list that fits")
            ->type_name("SIZE")
            ->option_text("SIZE")
            ->group(kShapeGroup);
}

// Expects a request whose shape is still fresh: mappings are appended, so a second call on the
// same request would repeat them. A value that cannot be used throws midway and leaves the request
// partly filled.
void ShapeOptions::applyTo(PlaylistRequest& request) const {
    request.fieldRule = all_ ? FieldRule::EveryField : FieldRule::AnyField;
    PlaylistShape& shape = request.shape;
    shape.relative = relative_;
    for (const std::string& given : maps_) shape.mappings.push_back(mappingGiven(given));
    shape.extended = extended_;
    // CLI11 lets only "walk", "path" and "album" through --sort.
    shape.order = shuffle_ ? PlaylistOrder::Shuffle : parseOrder(sort_).value();
    // Whether --seed was given is asked of the option, not of seed_, so an empty value goes to
    // countGiven() and is not quietly replaced by a random seed.
    if (shuffle_)
        shape.seed =
            seedOption_->count() > 0 ? countGiven("--seed", seed_) : std::random_device()();
    shape.unique = unique_;
    // A limit that was not given is left as it stood in the request.
    if (maxFilesOption_->count() > 0) shape.maxFiles = countGiven("--max-files", maxFiles_);
    if (maxSizeOption_->count() > 0) {
        shape.maxBytes = parseSize(maxSize_);
        if (!shape.maxBytes)
            throw CLI::ValidationError("--max-size takes bytes, or a number with K, M or G, not '" +
                                       maxSize_ + "'");
    }
}

}  // namespace tunewright::cli
