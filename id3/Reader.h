// Reads the ID3 tag of one file or stream in its constructor and answers lookups afterwards.
//
// An ID3v2.2/2.3/2.4 tag at the start is read; when the data does not begin with "ID3", the
// ID3v1/1.1 tag in the last 128 bytes is. Malformed tags throw Id3Error; a file that cannot be
// opened or read throws FileAccessError; failures to inflate or decode frame data throw
// InflateError and DecodeError. All four derive from id3::Error (id3/Errors.h).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "Frame.h"
#include "Header.h"
#include "Labels.h"
#include "TagLookup.h"
#include "TagValue.h"

namespace id3 {

class ByteSource;

class Reader : public TagLookup {
  public:
    // Opens the file, reads its tag and closes it again before returning (or throwing). A tag
    // past the reader's limits (id3/TagLimits.h) throws Id3Error, or InflateError.
    explicit Reader(const std::filesystem::path& path, FrameData data = FrameData::All);
    // The same for a path held as a C string, as the run's directory walk makes them: no
    // std::filesystem::path is built (which would take its components apart and allocate).
    // Reading values only, `labels` are those whose values are made (see FrameData).
    explicit Reader(const char* path, FrameData data = FrameData::All,
                    FilterLabels labels = FilterLabels::all());
    // Reads the tag from the stream's current position; the stream stays open.
    explicit Reader(std::istream& stream, FrameData data = FrameData::All);
    // Reads the tag from a source of the caller's, such as bytes fetched ahead.
    explicit Reader(ByteSource& source, FrameData data = FrameData::All,
                    FilterLabels labels = FilterLabels::all());

    // The value of the frame with this id ("TIT2", "v1title", ...), or of the first frame with a
    // non-empty value for a label ("album", "performer", "title", "track", "year", "genre",
    // "comment"). Absent when there is none.
    std::optional<TagValue> getValue(std::string_view id) const;
    // The same value without a copy: a pointer into this reader, or nullptr when absent.
    const TagValue* findValue(std::string_view id) const override;
    // The data of the last frame with this id, or absent.
    std::optional<std::string> getRawData(std::string_view id) const;

    // Absent when the data holds no tag.
    const std::optional<Header>& header() const { return header_; }
    // Every frame in the order read.
    const std::vector<Frame>& allFrames() const { return allFrames_; }
    // The last frame read with this id, or nullptr.
    const Frame* frame(std::string_view id) const;
    // For each id, the last frame read with it (pointers into allFrames()), built anew on every
    // call.
    std::map<std::string, const Frame*, std::less<>> buildFrameMap() const;

  private:
    // _readId3, giving any error the offset where reading stopped.
    void readFrom(ByteSource& source, FrameData data, FilterLabels labels);
    void _readId3(ByteSource& source, FrameData data, FilterLabels labels);
    // Reading values only: keeps a frame that one of the labels tries, interpreted, without its
    // data, in place of an earlier one of the same id.
    void keepValue(Frame&& frame);

    std::optional<Header> header_;
    std::vector<Frame> allFrames_;
};

}  // namespace id3
