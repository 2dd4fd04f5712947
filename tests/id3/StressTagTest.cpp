// Tags shaped to cost the reader as much as their bytes allow: each is read as the filter reads
// (values only), as a full reader, and as tagdump writes it, and must give its outcome (values,
// or the error of the limit it passes) within memory bounded by its size, and without a read(2)
// per byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <streambuf>

#include "CostProbes.h"
#include "Readings.h"
#include "StressTags.h"
#include "TagJson.h"
#include "TagLimits.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
using Limits = id3::TagLimits;

// A few bytes of a value: its kind, its length, and its first eight characters.
std::string summary(const id3::TagValue* value) {
    if (!value) return "-";
    if (const auto* list = std::get_if<id3::TagList>(value))
        return "list of " + std::to_string(list->size());
    std::u32string scratch;
    const std::u32string_view text =
        std::holds_alternative<id3::Text>(*value)
            ? std::u32string_view(std::get<id3::Text>(*value).codePoints)
            : id3::codePoints(std::get<id3::Bytes>(*value), scratch);
    std::string out = std::holds_alternative<id3::Text>(*value) ? "text " : "bytes ";
    out += std::to_string(text.size()) + " '";
    for (const char32_t c : text.substr(0, 8)) out += static_cast<char>(c);
    return out + "'";
}

// Takes tagdump's output: keeps its start, counts the rest.
class OutputStart : public std::streambuf {
  public:
    std::string start;
    std::size_t length = 0;

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto count = static_cast<std::size_t>(n);
        if (start.size() < 400) start.append(s, std::min(count, 400 - start.size()));
        length += count;
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }
};

enum class Mode { ValuesOnly, Full, TagDump };

struct Cost {
    std::string outcome;  // "performer=... title=...", or the error message
    std::size_t peak = 0;
    std::size_t reads = 0;
};

Cost readAs(Mode mode, const std::filesystem::path& path) {
    Cost cost;
    const ReadCounter reads;
    const AllocationProbe probe;
    if (mode == Mode::TagDump) {
        OutputStart output;
        std::ostream out(&output);
        tagdump::writeFile(out, path);
        out.flush();
        cost.outcome = output.start.find("\"error\"") != std::string::npos
                           ? output.start
                           : "written: " + std::to_string(output.length) + " bytes";
    } else {
        try {
            const id3::Reader reader(
                path, mode == Mode::Full ? id3::FrameData::All : id3::FrameData::ValuesOnly);
            cost.outcome = "performer=" + summary(reader.findValue("performer")) +
                           " title=" + summary(reader.findValue("title"));
        } catch (const id3::Error& e) {
            cost.outcome = e.what();
        }
    }
    cost.peak = probe.peak();
    cost.reads = reads.calls();
    return cost;
}

struct StressCase {
    const char* name;
    std::function<std::string()> make;
    std::string outcome;    // of both readers; tagdump's line holds the error
    std::size_t inflated;   // what its compressed frames inflate to
    std::size_t valueData;  // the data, inflated, of the frames the filter's labels try
    // The bytes of the file that frames giving no value take: passed over by the filter's read
    // and by tagdump, never held.
    std::size_t passedOver = 0;
    // The full reader's outcome where it differs: it keeps every frame's data, within the budget.
    std::optional<std::string> fullOutcome = std::nullopt;
};

// Each input is made once, when a test first needs it, and kept on disk for the others.
const TempFile& fileOf(const StressCase& c) {
    static std::map<std::string, std::unique_ptr<TempFile>> files;
    auto& file = files[c.name];
    if (!file) file = std::make_unique<TempFile>(c.make());
    return *file;
}

class StressTags : public testing::TestWithParam<StressCase> {};

// The window a file is read through, and room for small things.
constexpr std::size_t kBuffers = 5 * kMiB;

TEST_P(StressTags, CostMemoryBoundedByTheirSizeAndFewReads) {
    const StressCase& c = GetParam();
    const TempFile& file = fileOf(c);
    const std::size_t size = std::filesystem::file_size(file.path());
    const Cost lean = readAs(Mode::ValuesOnly, file.path());
    const Cost full = readAs(Mode::Full, file.path());
    const Cost dump = readAs(Mode::TagDump, file.path());
    EXPECT_EQ(lean.outcome, c.outcome);
    EXPECT_EQ(full.outcome, c.fullOutcome.value_or(c.outcome));
    if (!c.outcome.starts_with("performer=")) {
        EXPECT_NE(dump.outcome.find(c.outcome), std::string::npos) << dump.outcome;
    }
    for (const Cost& cost : {lean, full, dump}) {
        // What any reading may take: eight times the tag, inflated, and 16 MiB.
        EXPECT_LE(cost.peak, 8 * (size + c.inflated) + 16 * kMiB);
        // The window's reads, not one per byte or per frame.
        EXPECT_LE(cost.reads, 8 + size / (512 * 1024));
    }
    // Reading values only keeps no frame the filter does not ask for, and holds a value once:
    // its data and its code points, four bytes each.
    EXPECT_LE(lean.peak, kBuffers + 5 * c.valueData + c.valueData / 5);
    // tagdump writes what the reader holds without a second copy of it.
    EXPECT_LE(dump.peak, full.peak + kMiB);
    // What is passed over costs nothing: a picture of any size is not held.
    for (const Cost& cost : {lean, dump})
        EXPECT_LE(cost.peak, 8 * (size - c.passedOver + c.inflated) + 16 * kMiB);
}

constexpr std::size_t kPieces = 2 * kMiB;  // 4 MiB of text, past the limit 20 times
// The text of a compressed "TIT2" that, with its encoding byte, its 256 KiB as they stand in the
// tag and the 2 bytes of the "TPE1" before it, comes to what a tag may interpret, and one that
// would go past it.
constexpr std::size_t kPacked = 256 * 1024;
constexpr std::size_t kCompressedText = Limits::kMaxFrameData - kPacked - 3;
const std::string kPastTheLimit = "Frame TIT2: compressed data inflates past " +
                                  std::to_string(Limits::kMaxFrameData - kPacked - 2) + " bytes";

INSTANTIATE_TEST_SUITE_P(
    Reader, StressTags,
    testing::Values(
        StressCase{"ManyFrames", [] { return manyFramesTag(4 * kMiB / 11); },
                   "Too many frames (50001 > 50000)", 0, 2},
        StressCase{"FramesAtTheLimit", [] { return manyFramesTag(Limits::kMaxFrames - 1); },
                   "performer=text 1 'Q' title=-", 0, 2},
        StressCase{"ManyPieces", [] { return manyPiecesTag(kPieces); },
                   "Too many pieces (2097152 > 100000)", 0, 2 * kPieces},
        StressCase{"PiecesAtTheLimit", [] { return manyPiecesTag(Limits::kMaxPieces); },
                   "performer=list of 100000 title=-", 0, 2 * Limits::kMaxPieces},
        StressCase{"ManyPiecesCompressed", [] { return compressedPiecesTag(kPieces); },
                   "Too many pieces (2097152 > 100000)", 2 * kPieces, 2 * kPieces},
        StressCase{"ManyDuplicateIds", [] { return duplicateIdsTag(Limits::kMaxFrames); },
                   "performer=text 12 'Artist 5' title=-", 0, 14 * Limits::kMaxFrames},
        StressCase{"ZerosInUrl", [] { return zerosInUrlTag(kMiB); },
                   "Too many pieces (1048577 > 100000)", 0, 2},
        StressCase{"LargeUnsynchronised", [] { return unsynchronisedTag(4 * kMiB); },
                   "performer=text 1 'Q' title=text 5 'After'", 0, 8, 8 * kMiB},
        // Past the budget: read whole by the full reader only, which cannot hold it.
        StressCase{"PicturePastTheBudget", [] { return pictureTag(40 * kMiB); },
                   "performer=text 1 'Q' title=text 5 'After'", 0, 8, 40 * kMiB,
                   "Frame data too long (APIC): (41943040 > 16777214)"},
        StressCase{
            "CompressedTextAtTheLimit", [] { return compressedTextTag(kCompressedText, kPacked); },
            "performer=text 1 'Q' title=text " + std::to_string(kCompressedText) + " 'aaaaaaaa'",
            Limits::kMaxFrameData, Limits::kMaxFrameData},
        StressCase{"CompressedTextPastTheLimit",
                   [] { return compressedTextTag(kCompressedText + 1, kPacked); }, kPastTheLimit,
                   Limits::kMaxFrameData, Limits::kMaxFrameData}),
    [](const auto& info) { return info.param.name; });

}  // namespace
