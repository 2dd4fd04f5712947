/*
 * Collects accepted files as entries and writes them out together at the end. Each add() first
 * drops a file met before, then makes its line and stores it, with the facts that ordering and
 * #EXTINF need when there are some. finish() asks the entries for their final order and fetches
 * each line by its index. With relative paths, whole_ grows by one flag for each entry, so the
 * same index serves both, and mappingUses_ runs parallel to the shape's mappings.
 */
#include "ShapedPlaylist.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "PathParts.h"
#include "PlaylistWriter.h"
#include "RunErrors.h"
#include "TagFields.h"
#include "TagText.h"
#include "TrackReader.h"
#include "Utf8.h"
#include "WrittenPath.h"

namespace tunewright {
namespace {

// The working directory, as the kernel names it (no link in it); empty when it cannot be told.
std::string workingDirectory() {
    // Given a null buffer and size 0, getcwd allocates the room itself with malloc, so it has to
    // be released with free.
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? std::string(cwd.get()) : std::string();
}

// Relative paths cannot be made without the working directory; a mapping or --unique falls back
// to the paths as walked.
std::string workingDirectoryFor(const PlaylistShape& shape, const PlaylistTarget& output) {
    if (!shape.relative && shape.mappings.empty() && !shape.unique) return {};
    std::string cwd = workingDirectory();
    if (cwd.empty() && shape.relative)
        throw PlaylistCreateError("Cannot write " + output.name() +
                                  " with relative paths: the working directory cannot be told (" +
                                  std::strerror(errno) + ")");
    return cwd;
}

// The text of a tag's value, cut for one #EXTINF line.
std::string extinfPart(const id3::TagLookup* tag, std::string_view label) {
    // No tag and a tag without this value both give an empty string, which extinfText takes as a
    // missing part.
    return tag ? cutAfterCharacters(tagText(tag->findValue(label)), kMostTagCharacters) : "";
}

// The album's artist: "TPE2" ("TP2"), else the file's artist.
std::string albumArtistOf(const id3::TagLookup& tag) {
    // An id whose value gives empty text does not end the search; the next one is tried.
    for (std::string_view id : id3::kAlbumArtistIds)
        if (const id3::TagValue* value = tag.findValue(id))
            if (std::string text = tagText(value); !text.empty()) return text;
    return tagText(tag.findValue("performer"));
}

// The disc number of the first of the reader's disc ids whose value begins with one; 0 for none.
std::uint16_t discNumber(const id3::TagLookup& tag) {
    // A value of "0" is passed over for the next id, just like one that begins with no digit.
    for (std::string_view id : id3::kDiscIds)
        if (const std::uint16_t disc = leadingNumber(tag.findValue(id))) return disc;
    return 0;
}

}  // namespace

// Members are built in the order the class declares them, so workingDirectory_ has to stay
// declared before map_, and readsTracks_ before entries_. relative_ is declared ahead of
// workingDirectory_, which is why it is filled in the body and not in the list.
ShapedPlaylist::ShapedPlaylist(const PlaylistShape& shape, const PlaylistTarget& output)
    : shape_(shape),
      readsTracks_(shape.extended || shape.order == PlaylistOrder::Album ||
                   shape.maxBytes.has_value()),
      workingDirectory_(workingDirectoryFor(shape, output)),
      map_(shape.mappings, workingDirectory_),
      mappingUses_(shape.mappings.size(), 0),
      entries_(readsTracks_) {
    if (!shape_.relative) return;
    const std::string folder = output.isStandardOutput() ? "." : base::folderOf(output.path());
    relative_.emplace(folder, absoluteLexical(folder, workingDirectory_), workingDirectory_);
}

// The sets add up, so the artist is asked for once or twice with the same result. A size limit
// alone asks for no tag values: it needs the file's size only.
id3::FilterLabels ShapedPlaylist::trackLabels() const {
    id3::FilterLabels labels;
    if (shape_.extended) labels = labels.with(index(TagField::Artist)).with(index(TagField::Title));
    if (shape_.order == PlaylistOrder::Album)
        labels = labels.with(index(TagField::Album))
                     .with(index(TagField::Artist))
                     .with(id3::kAlbumArtistIndex)
                     .with(id3::kTrackLabelIndex)
                     .with(id3::kDiscIdsIndex);
    return labels;
}

// Call this once for each entry that is stored, and for no other file: it appends to whole_ and
// counts mapping uses. Relative lines take precedence, and the mappings are then not consulted.
std::string ShapedPlaylist::writtenForm(std::string_view walkedPath) {
    if (relative_) {
        RelativeLines::Line line = relative_->lineFor(walkedPath);
        whole_.push_back(line.whole);
        return std::move(line.text);
    }
    if (shape_.mappings.empty()) return std::string(walkedPath);
    PathMap::Mapped mapped = map_.map(walkedPath);
    if (mapped.by) ++mappingUses_[*mapped.by];
    return std::move(mapped.line);
}

// The result borrows this object's strings, so it must not be used after the TrackFacts is gone or
// changed. An absent album stays absent, distinct from an album with an empty name.
EntryFacts TrackFacts::view() const {
    EntryFacts facts;
    if (album) facts.album = *album;
    facts.albumArtist = albumArtist;
    facts.folder = folder;
    facts.disc = disc;
    facts.track = track;
    facts.seconds = seconds;
    facts.bytes = bytes;
    facts.text = text;
    return facts;
}

bool ShapedPlaylist::metBefore(std::string_view walkedPath) {
    // insert() tells in one step whether the form was new. Without shape.unique the test stops at
    // once and seen_ stays empty.
    return shape_.unique && !seen_.insert(sameFileForm(walkedPath, workingDirectory_)).second;
}

// The duplicate test comes before writtenForm(), since a file left out must neither add a flag to
// whole_ nor count as a use of a mapping. The TrackFacts made for the entry is a temporary that
// lasts until the inner add() returns.
bool ShapedPlaylist::add(std::string_view walkedPath, const TrackReader* track) {
    if (metBefore(walkedPath)) return false;
    const std::string line = writtenForm(walkedPath);
    if (!readsTracks_ || !track)
        entries_.add(line);
    else
        entries_.add(line, factsOf(walkedPath, *track).view());
    return true;
}

bool ShapedPlaylist::add(std::string_view walkedPath, const TrackFacts& facts) {
    if (metBefore(walkedPath)) return false;
    entries_.add(writtenForm(walkedPath), facts.view());
    return true;
}

TrackFacts ShapedPlaylist::factsOf(std::string_view walkedPath, const TrackReader& track) const {
    const id3::TagLookup* tag = track.tag();
    TrackFacts facts;
    if (tag) {
        // Album artist and folder are filled only beside an album value; disc and track are read
        // from any tag.
        if (const id3::TagValue* value = tag->findValue("album")) {
            facts.album = tagText(value);
            facts.albumArtist = albumArtistOf(*tag);
            facts.folder = base::folderOf(walkedPath);
        }
        facts.disc = discNumber(*tag);
        facts.track = leadingNumber(tag->findValue("track"));
    }
    // This stands outside the tag test because an untagged file still gets a text, made from its
    // name.
    if (shape_.extended) {
        facts.text = extinfText(walkedPath, extinfPart(tag, "performer"), extinfPart(tag, "title"));
        facts.seconds = track.wholeSeconds();
    }
    // A size that is not known is held as 0, the same as an empty file's.
    facts.bytes = track.fileBytes().value_or(0);
    return facts;
}

std::vector<std::string> ShapedPlaylist::unmatchedMappings() const {
    std::vector<std::string> unmatched;
    for (std::size_t i = 0; i < mappingUses_.size(); ++i)
        if (mappingUses_[i] == 0)
            unmatched.push_back(shape_.mappings[i].from + "=" + shape_.mappings[i].to);
    return unmatched;
}

// The counts cover the entries that arranged() returned, not every file added, and are taken
// before the test for a null writer so that a dry run reports the same numbers.
ShapedPlaylist::Written ShapedPlaylist::finish(PlaylistWriter* writer) const {
    const std::vector<std::uint32_t> order = entries_.arranged(shape_);
    Written written{order.size()};
    for (std::uint32_t i : order) {
        if (!base::isValidUtf8(entries_.line(i))) ++written.notUtf8;
        if (relative_ && whole_[i]) ++written.whole;
    }
    if (!writer) return written;
    if (shape_.extended) writer->writeLine("#EXTM3U");
    std::string extinf;
    for (std::uint32_t i : order) {
        if (shape_.extended) {
            const EntryFacts facts = entries_.facts(i);
            extinf = "#EXTINF:" + std::to_string(facts.seconds) + ",";
            extinf += facts.text;
            writer->writeLine(extinf);
        }
        writer->writeLine(entries_.line(i));
    }
    return written;
}

std::string extinfText(std::string_view walkedPath, const std::string& artist,
                       const std::string& title) {
    if (!title.empty()) return artist.empty() ? title : artist + " - " + title;
    std::string_view name = base::lastComponentOf(walkedPath);
    const std::size_t dot = name.rfind('.');
    // Only the last dot counts, so "Song.live.mp3" gives "Song.live"; a name such as ".mp3", whose
    // only dot comes first, is kept whole.
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    std::string text;
    // A file name may hold a line break, which would split the #EXTINF line.
    for (char c : name) text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return text;
}

}  // namespace tunewright
