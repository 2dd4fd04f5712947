// What a shaped playlist needs of one selected file, read in one pass over its start: the tag's
// values (the filter's five fields, the track and the disc), the file's size, and the first bytes
// of its audio, for the audio's length, with a few stretches sampled through the audio where
// those bytes hold no frame count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BitrateSamples.h"
#include "FileSource.h"
#include "FlacTag.h"
#include "Mp4Tag.h"
#include "OggTag.h"
#include "Reader.h"

namespace id3 {
class ByteSource;
}

namespace tunewright {

// A length rounded to whole seconds as #EXTINF has it; -1 when it is not known.
std::int32_t wholeSeconds(const std::optional<double>& seconds);

// The stretches sampled from one file, one after another, and each as bytes: kept from file to
// file so that sampling allocates once.
struct SampleBuffers {
    std::vector<char> bytes;
    std::vector<std::span<const std::byte>> stretches;
};

// The stretches of a file's audio, read through its byte source at offsets from the audio's first
// frame, which begins at `frameStart` in the file.
class AudioStretches : public mpeg::StretchSource {
  public:
    AudioStretches(id3::ByteSource& source, std::uint64_t frameStart, SampleBuffers& buffers)
        : source_(source), frameStart_(frameStart), buffers_(buffers) {}
    std::span<const std::span<const std::byte>> read(std::span<const std::uint64_t> offsets,
                                                     std::size_t bytes) override;

  private:
    id3::ByteSource& source_;
    std::uint64_t frameStart_;
    SampleBuffers& buffers_;
};

class TrackReader {
  public:
    // `labels`: the values the tag read makes (of kFilterLabelIds). `audioLength`: readAudio()
    // is to tell the audio's length. `fileSize`: fileBytes() is wanted even without it.
    // `modern`: a file is read by the reader of its format (TagFormats.h), not always as ID3.
    TrackReader(id3::FilterLabels labels, bool audioLength, bool fileSize, bool modern = false)
        : labels_(labels), audioLength_(audioLength), fileSize_(fileSize), modern_(modern) {}

    // Reads the tag of the file, from `fetched` or else from the file at `path`, and its size
    // when it is wanted. A file that cannot be opened or read, or whose tag cannot be read, is
    // counted and taken as having no tag; no file ends the run.
    void readTag(const std::string& path, id3::ByteSource* fetched);
    // After readTag, for the same file and while `fetched` is still valid: reads the first bytes
    // after the ID3v2 tag and tells the audio's length, when asked to.
    void readAudio();

    // The tag read, or nullptr when the file has none or it could not be read.
    const id3::TagLookup* tag() const;
    // The file's size, when it is a regular file that could be read (and the size is wanted).
    std::optional<std::uint64_t> fileBytes() const { return fileBytes_; }
    // The audio's length, when readAudio could tell it.
    std::optional<double> seconds() const { return seconds_; }
    // The same, as #EXTINF writes it.
    std::int32_t wholeSeconds() const { return tunewright::wholeSeconds(seconds_); }

    // Selected files that could not be opened or read.
    std::uint64_t filesUnreadable() const { return filesUnreadable_; }
    // Selected files whose tag could not be read.
    std::uint64_t tagsUnreadable() const { return tagsUnreadable_; }

  private:
    // The audio's length from the head, when the audio's size does not change it; else from
    // the size less a trailing ID3v1 tag, which costs another read.
    std::optional<double> lengthFromHead(id3::ByteSource& source);
    // When the audio has no frame count (its `first` frame, in `head`): the frames sampled
    // through its `withAnyV1` bytes (from the ID3v2 tag's end to the file's) when its bitrate
    // varies (mpeg::sampleVaryingBitrate); else nothing.
    std::optional<mpeg::SampledFrames> sampleVaryingBitrate(id3::ByteSource& source,
                                                            std::span<const std::byte> head,
                                                            const mpeg::FoundFrame& first,
                                                            std::uint64_t withAnyV1);

    id3::FilterLabels labels_;
    bool audioLength_;
    bool fileSize_;
    bool modern_;
    std::optional<id3::FileSource> ownSource_;  // the file, when it was not fetched ahead
    id3::ByteSource* source_ = nullptr;         // the file being read, until the next one
    std::optional<id3::Reader> tag_;
    std::optional<flac::FlacTag> flacTag_;  // a FLAC file's, which tells its length too
    std::optional<ogg::OggTag> oggTag_;     // an Ogg file's, the same
    std::optional<mp4::Mp4Tag> mp4Tag_;     // an MP4 file's, the same
    std::uint64_t tagEnd_ = 0;              // where the audio starts: after the ID3v2 tag, if any
    std::optional<std::uint64_t> fileBytes_;
    std::optional<double> seconds_;
    std::string head_;
    SampleBuffers samples_;
    std::uint64_t filesUnreadable_ = 0;
    std::uint64_t tagsUnreadable_ = 0;
};

}  // namespace tunewright
