/*
 * Turns what the playlist window holds into the request that a run takes, and switches an output
 * name between its two extensions. applyChoices works through the choices in order and throws
 * ChoiceError at the first one it cannot use, so by then the request may already hold some of the
 * new values. Mappings and the seed are parsed only where the selected choice uses them, so
 * unusable text left in a disabled box stops nothing.
 */
#include "PlaylistChoices.h"

#include <wx/tokenzr.h>

#include <random>

#include "PathText.h"
#include "ShapeValues.h"
#include "WxUtf8.h"

namespace {

using tunewright::PlaylistShape;

void addMappings(const wxString& lines, PlaylistShape& shape) {
    // wxTOKEN_STRTOK takes a run of line breaks as one, so blank lines give no token: "A=B", an
    // empty line and "C=D" make two mappings.
    wxStringTokenizer tokens(lines, "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const std::string given = toUtf8(tokens.GetNextToken());
        const tunewright::ParsedMapping parsed = tunewright::parseMapping(given);
        if (parsed.fault == tunewright::MappingFault::NoFrom)
            throw ChoiceError("Mappings are FROM=TO with a FROM that is not empty, not '" +
                              base::displayText(given) + "'");
        if (parsed.fault == tunewright::MappingFault::ControlInTo)
            throw ChoiceError("A mapping's TO may not hold a control character: '" +
                              base::displayText(given) + "'");
        shape.mappings.push_back(parsed.mapping);
    }
    if (shape.mappings.empty()) throw ChoiceError("Mapped paths need at least one FROM=TO");
}

std::optional<std::uint64_t> countIn(const wxString& text, const char* what) {
    // An empty box means no value, which stays distinct from a typed 0.
    if (text.empty()) return std::nullopt;
    const std::optional<std::uint64_t> count = tunewright::parseCount(toUtf8(text));
    if (!count)
        throw ChoiceError(std::string(what) + " takes a whole number, not '" + toUtf8(text) + "'");
    return count;
}

}  // namespace

void applyChoices(const PlaylistChoices& choices, tunewright::PlaylistRequest& request) {
    request.fieldRule =
        choices.everyField ? tunewright::FieldRule::EveryField : tunewright::FieldRule::AnyField;
    PlaylistShape& shape = request.shape;
    shape.relative = choices.paths == PathForm::Relative;
    if (choices.paths == PathForm::Mapped) addMappings(choices.mappings, shape);
    shape.extended = choices.extended;
    // The index is checked before it reaches kOrders, whose operator[] checks nothing.
    if (choices.order < 0 || choices.order >= static_cast<int>(kOrders.size()))
        throw ChoiceError("No such order");
    shape.order = kOrders[static_cast<std::size_t>(choices.order)];
    if (shape.order == tunewright::PlaylistOrder::Shuffle) {
        const std::optional<std::uint64_t> seed = countIn(choices.seed, "'Seed'");
        // The test is whether a seed was given, not its value, so a typed 0 is used as it stands.
        shape.seed = seed ? *seed : std::random_device()();
    }
    shape.unique = choices.unique;
    request.modern = choices.modern;
    shape.maxFiles = countIn(choices.maxFiles, "'Files at most'");
    if (!choices.maxSize.empty()) {
        shape.maxBytes = tunewright::parseSize(toUtf8(choices.maxSize));
        if (!shape.maxBytes)
            throw ChoiceError("'Size at most' takes bytes, or a number with K, M or G, not '" +
                              toUtf8(choices.maxSize) + "'");
    }
}

wxString withPlaylistExtension(const wxString& name, bool m3u8) {
    // The match is exact in case: "all.m3u" becomes "all.m3u8", while "all.M3U" stays. A name
    // already ending in ".m3u8" does not end in ".m3u", so it never gains a second 8.
    if (m3u8 && name.EndsWith(".m3u")) return name + "8";
    if (!m3u8 && name.EndsWith(".m3u8")) return name.Left(name.size() - 1);
    return name;
}
