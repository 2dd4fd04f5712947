#include "TrackReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "AudioLength.h"
#include "BitrateSamples.h"
#include "ByteSource.h"
#include "Errors.h"
#include "Id3Chunk.h"
#include "Labels.h"
#include "TagFormats.h"

namespace tunewright {
namespace {

constexpr std::uint64_t kV2HeaderBytes = 10;
constexpr std::uint64_t kV1Bytes = 128;
// Enough audio for the first frame's header and its Xing, Info or VBRI frame, and for the next
// frame's header at the highest bitrate (1441 bytes a frame at 320 kbit/s and 32 kHz).
constexpr std::size_t kEnoughHead = 2048;

// Where the audio begins: after the ID3v2 header, the tag and a version 4 footer.
std::uint64_t tagEndOf(const id3::Reader& tag) {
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

std::int32_t wholeSeconds(const std::optional<double>& seconds) {
    // Held in 32 bits: a length past 68 years is no song's.
    const std::int64_t whole = mpeg::wholeSeconds(seconds);
    return whole > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(whole);
}

const id3::TagLookup* TrackReader::tag() const {
    if (flacTag_) return &*flacTag_;
    if (oggTag_) return &*oggTag_;
    if (mp4Tag_) return &*mp4Tag_;
    return tag_ ? &*tag_ : nullptr;
}

void TrackReader::readTag(const std::string& path, id3::ByteSource* fetched) {
    ownSource_.reset();
    source_ = nullptr;
    tag_.reset();
    flacTag_.reset();
    oggTag_.reset();
    mp4Tag_.reset();
    tagEnd_ = 0;
    fileBytes_.reset();
    seconds_.reset();
    try {
        source_ = fetched ? fetched : &ownSource_.emplace(path.c_str());
        if (fileSize_ || audioLength_) fileBytes_ = source_->fileBytes();
        const TagFormat format = tagFormatOf(path, modern_);
        if (format != TagFormat::Id3) {
            if (format == TagFormat::Flac) seconds_ = flacTag_.emplace(*source_).seconds();
            if (format == TagFormat::Ogg)
                seconds_ = oggTag_.emplace(*source_, audioLength_).seconds();
            if (format == TagFormat::Mp4) seconds_ = mp4Tag_.emplace(*source_).seconds();
            if (format == TagFormat::Chunked) {
                std::optional<iff::ChunkLength> length;
                if (iff::findId3Chunk(*source_, audioLength_ ? &length : nullptr))
                    tag_.emplace(*source_, id3::FrameData::ValuesOnly, labels_);
                if (length) seconds_ = length->seconds();
            }
            source_ = nullptr;  // its length is told: no audio to read
            return;
        }
        if (audioLength_) source_->readPastHints(mpeg::kHeadBytes);
        tag_.emplace(*source_, id3::FrameData::ValuesOnly, labels_);
        tagEnd_ = tagEndOf(*tag_);
    } catch (const id3::FileAccessError&) {
        ++filesUnreadable_;
        source_ = nullptr;
        tag_.reset();
        flacTag_.reset();
        oggTag_.reset();
        mp4Tag_.reset();
    } catch (const id3::Error&) {
        // Malformed, past the reader's limits, or data that does not inflate or decode: where
        // the audio starts is not known either.
        ++tagsUnreadable_;
        source_ = nullptr;
        tag_.reset();
        flacTag_.reset();
        oggTag_.reset();
        mp4Tag_.reset();
    }
}

void TrackReader::readAudio() {
    if (!audioLength_ || !source_ || !fileBytes_) return;
    try {
        id3::ByteSource& source = *source_;
        const std::uint64_t at = source.position();
        if (at < tagEnd_) source.skip(static_cast<std::size_t>(tagEnd_ - at));
        if (at > tagEnd_) source.unread(static_cast<std::size_t>(at - tagEnd_));
        if (source.position() != tagEnd_) return;
        head_.clear();
        // The bytes held already (the rest of a page fetched ahead) tell most files' length
        // without another read; a file they do not tell it for gets the whole head read.
        const std::size_t held = std::min(source.heldAhead(), mpeg::kHeadBytes);
        if (held >= kEnoughHead) {
            source.read(held, head_);
            seconds_ = lengthFromHead(source);
            if (seconds_ || held == mpeg::kHeadBytes) return;
        }
        source.read(mpeg::kHeadBytes - head_.size(), head_);
        seconds_ = lengthFromHead(source);
    } catch (const id3::FileAccessError&) {
        ++filesUnreadable_;
    }
}

std::optional<double> TrackReader::lengthFromHead(id3::ByteSource& source) {
    if (*fileBytes_ <= tagEnd_) return std::nullopt;
    const std::span<const std::byte> head = std::as_bytes(std::span(head_.data(), head_.size()));
    const std::uint64_t withAnyV1 = *fileBytes_ - tagEnd_;
    // Without a frame count the first frame's bitrate tells the length only when it holds
    // throughout: frames sampled through the audio tell whether it does.
    const std::optional<mpeg::FoundFrame> first = mpeg::frameWithoutCount(head);
    const std::optional<mpeg::SampledFrames> sampled =
        first ? sampleVaryingBitrate(source, head, *first, withAnyV1) : std::nullopt;
    const auto lengthOf = [&](std::uint64_t audioBytes) {
        if (sampled && audioBytes > first->offset)
            if (const auto seconds = mpeg::variableBitrateSeconds(*sampled, first->header,
                                                                  audioBytes - first->offset))
                return seconds;
        return mpeg::lengthSeconds(head, audioBytes);
    };
    const std::optional<double> seconds = lengthOf(withAnyV1);
    if (withAnyV1 <= kV1Bytes) return seconds;
    const std::optional<double> withoutV1 = lengthOf(withAnyV1 - kV1Bytes);
    // Whether the last 128 bytes are an ID3v1 tag matters only when it changes the whole seconds
    // written: not for a frame count (Xing, Info, VBRI), and for a length from the bitrate or
    // the sampled frames only near a half second. Most files need no read at their end.
    if (tunewright::wholeSeconds(seconds) == tunewright::wholeSeconds(withoutV1)) return seconds;
    return endsWithV1Tag(tag_ ? &*tag_ : nullptr, source) ? withoutV1 : seconds;
}

std::optional<mpeg::SampledFrames> TrackReader::sampleVaryingBitrate(
    id3::ByteSource& source, std::span<const std::byte> head, const mpeg::FoundFrame& first,
    std::uint64_t withAnyV1) {
    // The stretches keep clear of the last 128 bytes, which may be an ID3v1 tag.
    const std::uint64_t audioEnd = withAnyV1 > kV1Bytes ? withAnyV1 - kV1Bytes : 0;
    const std::uint64_t audioBytes = audioEnd > first.offset ? audioEnd - first.offset : 0;
    AudioStretches stretches(source, tagEnd_ + first.offset, samples_);
    return mpeg::sampleVaryingBitrate(head, first, audioBytes, stretches);
}

std::span<const std::span<const std::byte>> AudioStretches::read(
    std::span<const std::uint64_t> offsets, std::size_t bytes) {
    // Grown, never shrunk: the room is filled by the reads, not cleared for each file.
    if (buffers_.bytes.size() < offsets.size() * bytes)
        buffers_.bytes.resize(offsets.size() * bytes);
    buffers_.stretches.clear();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        char* const to = buffers_.bytes.data() + i * bytes;
        const std::size_t got = source_.readAt(frameStart_ + offsets[i], bytes, to);
        buffers_.stretches.push_back(std::as_bytes(std::span(to, got)));
    }
    return buffers_.stretches;
}

}  // namespace tunewright
