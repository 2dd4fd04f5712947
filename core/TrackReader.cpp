/*
 * Reads a file in two stages: readTag opens the source, keeps the tag and works out where the
 * audio begins, and readAudio then takes the playing length from there. They share the source, the
 * tag, the tag's end and the file size, so readAudio belongs after readTag for the same file.
 * After a failed readTag the source is null and readAudio does nothing.
 */
#include "TrackReader.h"

#include <array>
#include <span>

#include "AudioLength.h"
#include "ByteSource.h"
#include "Errors.h"
#include "Labels.h"

namespace tunewright {
namespace {

constexpr std::uint64_t kV2HeaderBytes = 10;
constexpr std::uint64_t kV1Bytes = 128;

// The filter's labels, the track and the disc.
constexpr id3::FilterLabels kTrackLabels =
    id3::FilterLabels::all().with(id3::kTrackLabelIndex).with(id3::kDiscIdsIndex);

// Where the audio begins: after the ID3v2 header, the tag and a version 4 footer.
std::uint64_t tagEndOf(const id3::Reader& tag) {
    // A version 2 tag of size 1000 with a footer ends at 10 + 1000 + 10 = 1020. An ID3v1 tag sits
    // at the file's end, so the audio then starts at 0.
    const std::optional<id3::Header>& header = tag.header();
    if (!header || header->majorVersion < 2) return 0;
    return kV2HeaderBytes + header->size + (header->bFooter ? kV2HeaderBytes : 0);
}

bool endsWithV1Tag(const id3::Reader* tag, id3::ByteSource& source) {
    if (tag && tag->header() && tag->header()->majorVersion == 1) return true;
    std::array<char, 128> last{};
    return source.readLast128(last) && last[0] == 'T' && last[1] == 'A' && last[2] == 'G';
}

}  // namespace

// Everything of the previous file is cleared first, so a failure below cannot leave old values
// behind. A `fetched` source is kept by pointer only and must outlive the readAudio call.
void TrackReader::readTag(const std::string& path, id3::ByteSource* fetched) {
    ownSource_.reset();
    source_ = nullptr;
    tag_.reset();
    tagEnd_ = 0;
    fileBytes_.reset();
    seconds_.reset();
    try {
        source_ = fetched ? fetched : &ownSource_.emplace(path.c_str());
        fileBytes_ = source_->fileBytes();
        tag_.emplace(*source_, id3::FrameData::ValuesOnly, kTrackLabels);
        tagEnd_ = tagEndOf(*tag_);
    } catch (const id3::FileAccessError&) {
        ++filesUnreadable_;
        source_ = nullptr;
        tag_.reset();
    } catch (const id3::Error&) {
        // Malformed, past the reader's limits, or data that does not inflate or decode: where
        // the audio starts is not known either.
        ++tagsUnreadable_;
        source_ = nullptr;
        tag_.reset();
    }
}

void TrackReader::readAudio() {
    if (!audioLength_ || !source_ || !fileBytes_) return;
    try {
        id3::ByteSource& source = *source_;
        const std::uint64_t at = source.position();
        // Reading the tag may have stopped before or after its end; the source is moved whichever
        // way is needed.
        if (at < tagEnd_) source.skip(static_cast<std::size_t>(tagEnd_ - at));
        if (at > tagEnd_) source.unread(static_cast<std::size_t>(at - tagEnd_));
        if (source.position() != tagEnd_) return;
        head_.clear();
        source.read(mpeg::kHeadBytes, head_);
        const std::uint64_t after = tagEnd_ + (endsWithV1Tag(tag(), source) ? kV1Bytes : 0);
        // Also keeps the unsigned subtraction below from wrapping. With 5128 bytes, a tag end of
        // 1000 and an ID3v1 tag, `after` is 1128 and 4000 bytes of audio remain.
        if (*fileBytes_ <= after) return;
        seconds_ = mpeg::lengthSeconds(std::as_bytes(std::span(head_.data(), head_.size())),
                                       *fileBytes_ - after);
    } catch (const id3::FileAccessError&) {
        ++filesUnreadable_;
    }
}

}  // namespace tunewright
