/*
 * Reads a whole tag while the object is being built, then answers lookups from allFrames_. Every
 * constructor ends in readFrom(); for an ID3v2 tag, _readId3() picks the frame reader from the
 * header, pulls frames through one TagStream and interprets them under one shared TagLimits. In a
 * values-only read keepValue() leaves at most one frame per id; otherwise duplicates stay, and
 * lookups take the last. Pointers handed out point into allFrames_ and last no longer than the
 * reader.
 */
#include "Reader.h"

#include <algorithm>

#include "FileSource.h"
#include "Id3v1.h"
#include "Interpret.h"
#include "Labels.h"
#include "StreamSource.h"
#include "TagLimits.h"
#include "TagStream.h"
#include "V2Header.h"

namespace id3 {
namespace {

constexpr std::size_t kHeaderLength = 10;
// Room for the frames of most tags, so that the list is not moved as it grows.
constexpr std::size_t kTypicalFrameCount = 16;

}  // namespace

Reader::Reader(const std::filesystem::path& path, FrameData data) : Reader(path.c_str(), data) {}

Reader::Reader(const char* path, FrameData data, FilterLabels labels) {
    FileSource source(path);  // closed when the constructor returns or throws
    readFrom(source, data, labels);
}

Reader::Reader(std::istream& stream, FrameData data) {
    StreamSource source(stream);
    readFrom(source, data, FilterLabels::all());
}

void Reader::readFrom(ByteSource& source, FrameData data, FilterLabels labels) {
    try {
        _readId3(source, data, labels);
    } catch (Error& error) {
        // Set while the source still exists; the bare throw passes on the same object, so its
        // derived type is kept.
        error.offset_ = source.position();
        throw;
    }
}

Reader::Reader(ByteSource& source, FrameData data, FilterLabels labels) {
    readFrom(source, data, labels);
}

void Reader::_readId3(ByteSource& source, FrameData data, FilterLabels labels) {
    std::string start;
    // Under ten bytes there is no tag at all: header_ stays absent and no ID3v1 tag is looked for.
    if (source.read(kHeaderLength, start) < kHeaderLength) return;
    if (!start.starts_with("ID3")) {
        if (auto v1 = _readId3v1(source)) {
            header_ = v1->header;
            if (data != FrameData::ValuesOnly)
                allFrames_ = std::move(v1->frames);
            else
                for (Frame& frame : v1->frames)
                    if (labels.triesFrame(frame.id)) keepValue(std::move(frame));
        }
        return;
    }
    Header& header = header_.emplace(_makeHeader(start));
    const FrameReader readFrame = _chooseFrameReader(header);
    const ExtHeaderReader readExtHeader = _interpretFlags(header);

    source.hintReadAhead(header.size);
    TagStream tag(source, header.size, header.bUnsynchronized);
    readExtHeader(tag);
    TagLimits limits;
    allFrames_.reserve(data == FrameData::ValuesOnly ? kFilterLabels.size() : kTypicalFrameCount);
    std::string room;  // the data of the frames dropped, whose room serves the next one
    while (tag.bytesLeft() > 0) {
        Frame frame;
        frame.rawData = std::move(room);
        // False ends the list without an error, and the frames read so far stay.
        if (!readFrame(tag, data, limits, frame)) break;
        // Counted before the frame is kept or dropped, so a values-only read is held to the same
        // limit.
        limits.countFrame();
        if (data != FrameData::ValuesOnly) {
            _interpret(frame, limits);
            allFrames_.push_back(std::move(frame));
            continue;
        }
        if (labels.triesFrame(frame.id)) {
            _interpret(frame, limits);
            room = std::move(frame.rawData);  // a kept value keeps no data
            keepValue(std::move(frame));
        } else {
            // Checked as its value would be made, then dropped.
            _interpret(frame, limits, Value::CheckedOnly);
            room = std::move(frame.rawData);
        }
        room.clear();
    }
}

void Reader::keepValue(Frame&& frame) {
    // Swapping with a new string lets the buffer go, which clear() would not do.
    std::string().swap(frame.rawData);
    // A later frame replaces an earlier one where it stands: TIT2, TALB, TIT2 leaves the second
    // TIT2 first, then TALB.
    const auto same = std::find_if(allFrames_.begin(), allFrames_.end(),
                                   [&](const Frame& f) { return f.id == frame.id; });
    if (same == allFrames_.end())
        allFrames_.push_back(std::move(frame));
    else
        *same = std::move(frame);
}

const Frame* Reader::frame(std::string_view id) const {
    const auto found = std::find_if(allFrames_.rbegin(), allFrames_.rend(),
                                    [&](const Frame& f) { return f.id == id; });
    return found == allFrames_.rend() ? nullptr : &*found;
}

std::map<std::string, const Frame*, std::less<>> Reader::buildFrameMap() const {
    std::map<std::string, const Frame*, std::less<>> byId;
    for (const Frame& f : allFrames_) byId[f.id] = &f;
    return byId;
}

std::optional<TagValue> Reader::getValue(std::string_view id) const {
    const TagValue* value = findValue(id);
    if (!value) return std::nullopt;
    return *value;
}

// An exact id wins even when its value is empty; only a label's ids skip empty values. For
// "album", an empty last TALB leads on to TAL, v1album and TOAL, not to an earlier TALB.
const TagValue* Reader::findValue(std::string_view id) const {
    const Frame* found = frame(id);
    if (found && found->value) return &*found->value;
    for (std::string_view frameId : labelIds(id)) {
        const Frame* candidate = frame(frameId);
        if (candidate && candidate->value && !isEmpty(*candidate->value)) return &*candidate->value;
    }
    return nullptr;
}

std::optional<std::string> Reader::getRawData(std::string_view id) const {
    const Frame* found = frame(id);
    // After a values-only read a kept frame gives an empty string here, not an absent result.
    if (!found) return std::nullopt;
    return found->rawData;
}

}  // namespace id3
