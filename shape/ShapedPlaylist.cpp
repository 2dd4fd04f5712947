#include "ShapedPlaylist.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "PathParts.h"
#include "PlaylistWriter.h"
#include "RunErrors.h"
#include "TagFields.h"
#include "TagText.h"
#include "TrackReader.h"
#include "WrittenPath.h"

namespace tunewright {
namespace {

std::string workingDirectory(const PlaylistTarget& output) {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd)
        throw PlaylistCreateError("Cannot write " + output.name() +
                                  " with relative paths: the working directory cannot be told (" +
                                  std::strerror(errno) + ")");
    return cwd.get();
}

// The disc number of the first of the reader's disc ids whose value begins with one; 0 for none.
std::uint16_t discNumber(const id3::Reader& tag) {
    for (std::string_view id : id3::kDiscIds)
        if (const std::uint16_t disc = leadingNumber(tag.findValue(id))) return disc;
    return 0;
}

}  // namespace

ShapedPlaylist::ShapedPlaylist(const PlaylistShape& shape, const PlaylistTarget& output)
    : shape_(shape),
      readsTracks_(shape.extended || shape.order == PlaylistOrder::Album ||
                   shape.maxBytes.has_value()),
      entries_(readsTracks_) {
    if (!shape_.relative) return;
    workingDirectory_ = workingDirectory(output);
    base_ = output.isStandardOutput()
                ? absoluteLexical(".", workingDirectory_)
                : base::folderOf(absoluteLexical(output.path(), workingDirectory_));
}

id3::FilterLabels ShapedPlaylist::trackLabels() const {
    id3::FilterLabels labels;
    if (shape_.extended) labels = labels.with(index(TagField::Artist)).with(index(TagField::Title));
    if (shape_.order == PlaylistOrder::Album)
        labels = labels.with(index(TagField::Album))
                     .with(id3::kTrackLabelIndex)
                     .with(id3::kDiscIdsIndex);
    return labels;
}

std::string ShapedPlaylist::writtenForm(std::string_view walkedPath) const {
    if (shape_.relative) return relativePath(absoluteLexical(walkedPath, workingDirectory_), base_);
    return mappedPath(walkedPath, shape_.mappings);
}

void ShapedPlaylist::add(std::string_view walkedPath, const TrackReader* track) {
    const std::string line = writtenForm(walkedPath);
    if (!readsTracks_ || !track) {
        entries_.add(line);
        return;
    }
    const id3::Reader* tag = track->tag();
    EntryFacts facts;
    std::string album, text;
    if (tag) {
        if (const id3::TagValue* value = tag->findValue("album")) {
            album = tagText(value);
            facts.album = album;
        }
        facts.disc = discNumber(*tag);
        facts.track = leadingNumber(tag->findValue("track"));
    }
    if (shape_.extended) {
        text = extinfText(walkedPath, tag ? tagText(tag->findValue("performer")) : "",
                          tag ? tagText(tag->findValue("title")) : "");
        facts.text = text;
        facts.seconds = track->wholeSeconds();
    }
    facts.bytes = track->fileBytes().value_or(0);
    entries_.add(line, facts);
}

std::uint64_t ShapedPlaylist::finish(PlaylistWriter* writer) const {
    const std::vector<std::uint32_t> order = entries_.arranged(shape_);
    if (!writer) return order.size();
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
    return order.size();
}

std::string extinfText(std::string_view walkedPath, const std::string& artist,
                       const std::string& title) {
    if (!title.empty()) return artist.empty() ? title : artist + " - " + title;
    std::string_view name = base::lastComponentOf(walkedPath);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    std::string text;
    for (char c : name) text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return text;
}

}  // namespace tunewright
