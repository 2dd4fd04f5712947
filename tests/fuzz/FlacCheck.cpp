/*
 * Runs the FLAC, Ogg, MP4 and ID3 chunk readers over one input and compares what they find as
 * text. checkFlac puts the input in a temporary file and calls reading() three times, changing
 * only how many leading bytes are handed over as already fetched. Within a reading each reader
 * makes a source of its own, so none starts where another stopped. Errors are written into the
 * same text as fields, so a different error counts as a disagreement too.
 */
#include "FlacCheck.h"

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include "Errors.h"
#include "FlacExtent.h"
#include "FlacTag.h"
#include "Id3Chunk.h"
#include "Mp4Extent.h"
#include "Mp4Tag.h"
#include "OggExtent.h"
#include "OggTag.h"
#include "PrefetchedSource.h"
#include "TempDir.h"

namespace tunewright::test {
namespace {

// Writes code points as numbers and brackets each string, so where a value is split stays visible:
// "AB" gives "[65 66 ]", while "A" and "B" give "[65 ][66 ]".
void describeValue(std::ostringstream& out, const ::id3::TagValue& value) {
    std::vector<std::u32string_view> strings;
    std::vector<std::u32string> widened;
    ::id3::collectCodePoints(value, strings, widened);
    for (std::u32string_view s : strings) {
        out << '[';
        for (char32_t c : s) out << std::uint32_t(c) << ' ';
        out << ']';
    }
}

template <typename Values>
void describeValues(std::ostringstream& out, const Values& values) {
    for (const auto& [name, value] : values) {
        out << name << '=';
        describeValue(out, value);
        out << ';';
    }
}

// An absent length is written as -1, which keeps it apart from a length of 0.
void describeSeconds(std::ostringstream& out, const std::optional<double>& seconds) {
    out << " seconds " << (seconds ? *seconds : -1.0);
}

// One reader's answer, or its error, as one text to compare.
std::string answer(const std::function<void(std::ostringstream&)>& read) {
    std::ostringstream out;
    try {
        // Whatever the reader wrote before throwing stays in the text, with the error after it.
        // Exceptions not derived from id3::Error pass through to the caller of checkFlac.
        read(out);
    } catch (const ::id3::Error& e) {
        out << e.kind() << ": " << e.what() << " (" << e.offset() << ")";
    }
    return out.str();
}

using MakeSource = std::function<std::unique_ptr<::id3::ByteSource>()>;

// What every reader of the other formats makes of the bytes, each from a source of its own.
std::string reading(const MakeSource& make) {
    std::string all = "flac: " + answer([&](std::ostringstream& out) {
                          const auto source = make();
                          const flac::FlacTag tag(*source);
                          describeValues(out, tag.comment().values());
                          describeSeconds(out, tag.seconds());
                          out << " audio at " << tag.audioStart();
                      });
    all += "\nogg: " + answer([&](std::ostringstream& out) {
               const auto source = make();
               const ogg::OggTag tag(*source, true);
               describeValues(out, tag.comment().values());
               describeSeconds(out, tag.seconds());
           });
    all += "\nmp4: " + answer([&](std::ostringstream& out) {
               const auto source = make();
               const mp4::Mp4Tag tag(*source);
               describeValues(out, tag.values());
               describeSeconds(out, tag.seconds());
           });
    all += "\niff: " + answer([&](std::ostringstream& out) {
               const auto source = make();
               std::optional<iff::ChunkLength> length;
               const bool found = iff::findId3Chunk(*source, &length);
               // The position is written whether or not a chunk was found, so the sources must
               // also agree on where the search ended.
               out << (found ? "ID3 chunk at " : "no ID3 chunk, at ") << source->position();
               if (length && length->seconds()) out << ", " << *length->seconds() << " s";
           });
    return all;
}

// Sources of the file `file`, each holding `prefix`, the file's first bytes, as fetched ahead.
MakeSource fetchedAhead(const TempFile& file, std::string_view prefix, bool& opened) {
    // The returned function keeps references to the file and the flag and a view of the prefix, so
    // all three must outlive it. The descriptor is moved past the prefix, to the first byte not
    // handed over. A failure only clears the flag, which nothing sets again; checkFlac looks at it
    // after the readings.
    return [&file, prefix, &opened]() -> std::unique_ptr<::id3::ByteSource> {
        base::FileDescriptor descriptor(::open(file.path().c_str(), O_RDONLY | O_CLOEXEC));
        if (!descriptor ||
            ::lseek(descriptor.get(), static_cast<off_t>(prefix.size()), SEEK_SET) < 0)
            opened = false;
        return std::make_unique<::id3::PrefetchedSource>(file.path().c_str(), std::move(descriptor),
                                                         prefix, nullptr);
    };
}

// The input's first bytes as the reads in flight fetch them: the first page, and up to where the
// formats' first bytes say the tag ends.
std::string_view fetchedAsTheRunFetches(std::string_view input) {
    constexpr std::size_t kFirstPage = 4096;
    const std::string_view page = input.substr(0, kFirstPage);
    std::optional<std::uint64_t> end = flac::tagExtent(page);
    if (!end) end = ogg::tagExtent(page);
    if (!end) end = mp4::tagExtent(page);
    // An end past the input is cut to its size, and a missing end counts as 0. For 10,000 bytes of
    // input, an end of 6,000 hands over 6,000 bytes, an end of 50,000 all 10,000, and an end of
    // 300 or none the first page of 4,096.
    const std::uint64_t held = std::min<std::uint64_t>(end.value_or(0), input.size());
    return input.substr(0, std::max<std::uint64_t>(page.size(), held));
}

}  // namespace

std::string checkFlac(std::string_view input) {
    const TempFile file(input);
    bool opened = true;
    const std::string inTurn = reading(fetchedAhead(file, {}, opened));
    const std::string ahead =
        reading(fetchedAhead(file, input.substr(0, input.size() / 2), opened));
    const std::string asTheRun = reading(fetchedAhead(file, fetchedAsTheRunFetches(input), opened));
    // Tested before the comparisons, so that a file that could not be opened is not reported as
    // readers disagreeing.
    if (!opened) return "cannot open or seek in the input's file";
    if (inTurn != ahead) return "read in turn:\n" + inTurn + "\nhalf fetched ahead:\n" + ahead;
    if (inTurn != asTheRun)
        return "read in turn:\n" + inTurn + "\nfetched as the run fetches:\n" + asTheRun;
    return "";
}

}  // namespace tunewright::test
