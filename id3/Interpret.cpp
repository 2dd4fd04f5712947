#include "Interpret.h"

#include <algorithm>
#include <cstdio>

#include "Errors.h"
#include "Inflate.h"
#include "Labels.h"
#include "TextDecoding.h"

namespace id3 {
namespace {

// "CDM" (ID3v2.2 compressed data): method byte, 4-byte inflated size, then the zlib stream.
constexpr char kCdmZlib = 'z';
constexpr std::size_t kCdmDataOffset = 5;

// Strips zero characters from both ends; when one is still inside, the value becomes the list
// of the pieces between zeros, empty pieces included. The pieces are counted against the tag's
// limit before any is made.
template <typename Str, typename Wrap>
TagValue splitAtZeros(Str s, Wrap wrap, bool alwaysList, TagLimits& limits) {
    using Char = typename Str::value_type;
    s.erase(s.find_last_not_of(Char(0)) + 1);  // npos + 1 is 0: all zeros leave nothing
    s.erase(0, s.find_first_not_of(Char(0)));
    const std::size_t zeros = static_cast<std::size_t>(std::count(s.begin(), s.end(), Char(0)));
    if (!alwaysList && zeros == 0) return wrap(std::move(s));
    limits.countPieces(zeros + 1);
    TagList list;
    list.reserve(zeros + 1);
    std::size_t start = 0;
    for (std::size_t zero; (zero = s.find(Char(0), start)) != Str::npos; start = zero + 1)
        list.push_back(wrap(s.substr(start, zero - start)));
    list.push_back(wrap(s.substr(start)));
    return list;
}

const auto asText = [](std::u32string s) { return Text{std::move(s)}; };
const auto asBytes = [](std::string s) { return Bytes{std::move(s)}; };

// Counts the pieces a value split at `innerZeros` zeros has, as splitAtZeros does.
void countPieces(std::size_t innerZeros, bool alwaysList, TagLimits& limits) {
    if (alwaysList || innerZeros > 0) limits.countPieces(innerZeros + 1);
}

TagValue textValue(const Frame& frame, TagLimits& limits) {
    const auto encoding = static_cast<unsigned char>(frame.rawData[0]);
    const std::string_view rest = std::string_view(frame.rawData).substr(1);
    if (encoding < _encodings.size())
        return splitAtZeros(decodeText(rest, encoding, frame.id), asText, false, limits);
    return splitAtZeros(std::string(rest), asBytes, false, limits);
}

// What textValue checks and charges, without the value.
void checkTextValue(const Frame& frame, TagLimits& limits) {
    const auto encoding = static_cast<unsigned char>(frame.rawData[0]);
    const std::string_view rest = std::string_view(frame.rawData).substr(1);
    countPieces(
        encoding < _encodings.size() ? checkText(rest, encoding, frame.id) : innerZeroBytes(rest),
        false, limits);
}

// URL frames keep their bytes, zeros stripped from both ends; "WXXX" (description, 0, URL)
// becomes the list of its pieces.
TagValue urlValue(const Frame& frame, TagLimits& limits) {
    if (frame.id == "WXXX") return splitAtZeros(frame.rawData, asBytes, true, limits);
    const auto first = frame.rawData.find_first_not_of('\0');
    if (first == std::string::npos) return Bytes{};
    return Bytes{frame.rawData.substr(first, frame.rawData.find_last_not_of('\0') - first + 1)};
}

void inflateCdm(Frame& frame, TagLimits& limits) {
    const auto method = static_cast<unsigned char>(frame.rawData[0]);
    if (method != kCdmZlib) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", method);
        throw Id3Error(std::string("Unknown CDM compression: ") + hex);
    }
    const std::string_view data(frame.rawData);
    frame.rawData =
        inflateFrame(data.substr(std::min(kCdmDataOffset, data.size())), frame.id, limits);
}

bool isCommentId(std::string_view id) {
    const auto ids = labelIds("comment");
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A comment frame holds encoding, language, description, 0, text: the value is what follows
// the second 0 byte (the encoding byte 0 counting as the first), without one closing 0.
Bytes commentValue(const std::string& data) {
    std::size_t zeros = 0;
    std::size_t pos = 0;
    while (pos < data.size() && zeros < 2)
        if (data[pos++] == '\0') ++zeros;
    if (zeros < 2) pos = 1;
    if (pos == 0 || pos >= data.size()) return Bytes{data};
    std::string text = data.substr(pos);
    if (text.back() == '\0') text.pop_back();
    return Bytes{std::move(text)};
}

// Text ("T..."), URL ("W...") and comment frames get a value from their data.
bool givesValue(std::string_view id) {
    return id.starts_with('T') || id.starts_with('W') || isCommentId(id);
}

}  // namespace

bool _isInterpreted(const Frame& frame) {
    return frame.bCompressed || givesValue(frame.id) || frame.id == "CDM";
}

void _interpret(Frame& frame, TagLimits& limits, Value value) {
    if (frame.rawData.empty() || !_isInterpreted(frame)) return;
    const std::string_view id = frame.id;
    if (frame.bCompressed) {
        frame.rawData = inflateFrame(frame.rawData, id, limits);
        // A text inflated to nothing has no encoding byte: it has no value. URL and comment
        // frames take the value that empty data gives them.
        if (frame.rawData.empty() && id.starts_with('T')) return;
    }
    const bool made = value == Value::Made;
    if (id.starts_with('T')) {
        if (made)
            frame.value = textValue(frame, limits);
        else
            checkTextValue(frame, limits);
    } else if (id.starts_with('W')) {
        if (made)
            frame.value = urlValue(frame, limits);
        else if (id == "WXXX")
            countPieces(innerZeroBytes(frame.rawData), true, limits);
    } else if (id == "CDM") {
        inflateCdm(frame, limits);
    } else if (isCommentId(id) && made) {
        frame.value = commentValue(frame.rawData);
    }
}

}  // namespace id3
