#include "TagJson.h"

#include <cstdio>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FileSource.h"
#include "GenreNames.h"
#include "Id3Chunk.h"
#include "Labels.h"
#include "PathText.h"
#include "TagFormats.h"
#include "Utf8.h"

namespace tagdump {
namespace {

// Output is gathered in pieces of about this size before it goes to the stream.
constexpr std::size_t kPiece = 64 * 1024;

// Undecoded bytes are written as lower-case hexadecimal, two digits a byte.
constexpr char kHexDigits[] = "0123456789abcdef";

// Collects output and hands it to the stream a piece at a time.
class PieceBuffer {
  public:
    explicit PieceBuffer(std::ostream& out) : out_(out) { text_.reserve(kPiece + 16); }
    ~PieceBuffer() { flush(); }
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    std::string& text() { return text_; }
    void flushIfFull() {
        if (text_.size() >= kPiece) flush();
    }
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

  private:
    std::ostream& out_;
    std::string text_;
};

// A string that may not be UTF-8 (a path, a message naming one): bytes that are not become
// U+FFFD, as nlohmann's serialiser does it.
void writeString(std::ostream& out, std::string_view s) {
    out << nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One code point of a JSON string, escaped as nlohmann's serialiser escapes it. The reader never
// yields surrogates or values past U+10FFFF; should one appear all the same, it is written as
// U+FFFD so that the line stays valid JSON.
void appendEscaped(std::string& out, char32_t c) {
    switch (c) {
        case U'"':
            out += "\\\"";
            return;
        case U'\\':
            out += "\\\\";
            return;
        case U'\b':
            out += "\\b";
            return;
        case U'\f':
            out += "\\f";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        case U'\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out += escape;
        return;
    }
    base::appendUtf8(out, c);
}

void writeText(std::ostream& out, std::u32string_view text) {
    PieceBuffer buffer(out);
    buffer.text() += "{\"text\":\"";
    for (const char32_t c : text) {
        appendEscaped(buffer.text(), c);
        buffer.flushIfFull();
    }
    buffer.text() += "\"}";
}

// The bytes in hex, then read as ISO-8859-1 (each byte the code point of its value): the text
// that the tag filter matches for a byte string.
void writeBytes(std::ostream& out, std::string_view bytes) {
    PieceBuffer buffer(out);
    buffer.text() += "{\"bytes\":\"";
    for (const char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        buffer.text() += kHexDigits[v >> 4];
        buffer.text() += kHexDigits[v & 0xF];
        buffer.flushIfFull();
    }
    buffer.text() += "\",\"latin1\":\"";
    for (const char b : bytes) {
        appendEscaped(buffer.text(), static_cast<unsigned char>(b));
        buffer.flushIfFull();
    }
    buffer.text() += "\"}";
}

// "path": P while the path is UTF-8; otherwise "path_bytes": "<lower-case hex>", its bytes, so
// that every line leads back to its file (U+FFFD or an escape would not: a name may hold "\x").
void writePath(std::ostream& out, const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    if (base::isValidUtf8(bytes)) {
        out << "\"path\":";
        writeString(out, bytes);
        return;
    }
    out << "\"path_bytes\":\"";
    for (const char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        out << kHexDigits[v >> 4] << kHexDigits[v & 0xF];
    }
    out << '"';
}

void writeTagString(std::ostream& out, const id3::TagString& s) {
    if (const auto* text = std::get_if<id3::Text>(&s))
        writeText(out, text->codePoints);
    else
        writeBytes(out, std::get<id3::Bytes>(s).bytes);
}

void writeFrame(std::ostream& out, const id3::Frame& frame) {
    out << "{\"id\":";
    writeString(out, std::string_view(frame.id));
    out << ",\"value\":";
    writeValue(out, frame.value ? &*frame.value : nullptr);
    out << ",\"raw_len\":" << frame.passedOver.value_or(frame.rawData.size()) << '}';
}

// The genre names that the tag filter's genre test matches for the "genre" label's value.
void writeTestedGenres(std::ostream& out, const id3::TagValue* value,
                       id3::BareNumbers bare = id3::BareNumbers::AsText) {
    static const id3::GenreNames genres;
    std::vector<std::u32string_view> names;
    std::vector<std::u32string> widened;
    genres.testedNames(value, names, widened, bare);

    PieceBuffer buffer(out);
    buffer.text() += '[';
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) buffer.text() += ',';
        buffer.text() += '"';
        for (const char32_t c : names[i]) appendEscaped(buffer.text(), c);
        buffer.text() += '"';
        buffer.flushIfFull();
    }
    buffer.text() += ']';
}

void writeVersion(std::ostream& out, const std::optional<id3::Header>& header) {
    if (header)
        out << '[' << header->majorVersion << ',' << header->revision << ']';
    else
        out << "null";
}

}  // namespace

void writeValue(std::ostream& out, const id3::TagValue* value) {
    if (!value) {
        out << "null";
    } else if (const auto* list = std::get_if<id3::TagList>(value)) {
        out << "{\"list\":[";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0) out << ',';
            writeTagString(out, (*list)[i]);
        }
        out << "]}";
    } else if (const auto* text = std::get_if<id3::Text>(value)) {
        writeText(out, text->codePoints);
    } else {
        writeBytes(out, std::get<id3::Bytes>(*value).bytes);
    }
}

void writeReader(std::ostream& out, const std::filesystem::path& path, const id3::Reader& reader,
                 id3::BareNumbers bare) {
    out << '{';
    writePath(out, path);
    out << ",\"version\":";
    writeVersion(out, reader.header());
    out << ",\"frames\":[";
    const auto& frames = reader.allFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) out << ',';
        writeFrame(out, frames[i]);
    }
    out << "],\"labels\":{";
    bool first = true;
    for (const id3::LabelMapping& mapping : id3::_simpleDataMapping) {
        if (!first) out << ',';
        first = false;
        writeString(out, mapping.label);
        out << ':';
        writeValue(out, reader.findValue(mapping.label));
    }
    out << "},\"genre_as_tested\":";
    writeTestedGenres(out, reader.findValue("genre"), bare);
    out << '}';
}

void writeError(std::ostream& out, const std::filesystem::path& path, const id3::Error& error) {
    out << '{';
    writePath(out, path);
    out << ",\"error\":{\"kind\":";
    writeString(out, error.kind());
    // A path in the message is shown as the other programs show it: bytes that are not UTF-8 as
    // "\xNN", which "path_bytes" beside it decodes.
    out << ",\"message\":";
    writeString(out, base::displayText(error.what()));
    out << ",\"offset\":" << error.offset() << "}}";
}

void writeFlac(std::ostream& out, const std::filesystem::path& path, const flac::FlacTag& tag) {
    writeComment(out, path, "FLAC", tag.comment(), tag.seconds());
}

template <typename Values>
void writeItems(std::ostream& out, const std::filesystem::path& path, std::string_view format,
                const id3::TagLookup& tag, const Values& values, std::optional<double> seconds) {
    out << '{';
    writePath(out, path);
    out << ",\"format\":";
    writeString(out, format);
    out << R"(,"version":null,"frames":[)";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out << ',';
        // An MP4 item's box type is bytes ("\xA9" "alb" is "©alb"): ISO-8859-1, as the ID3
        // reader's frame ids are read.
        std::string id;
        for (const char c : values[i].first) base::appendUtf8(id, static_cast<unsigned char>(c));
        out << "{\"id\":";
        writeString(out, id);
        out << ",\"value\":";
        writeValue(out, &values[i].second);
        out << ",\"raw_len\":null}";
    }
    out << "],\"labels\":{";
    bool first = true;
    for (const id3::LabelMapping& mapping : id3::_simpleDataMapping) {
        if (!first) out << ',';
        first = false;
        writeString(out, mapping.label);
        out << ':';
        writeValue(out, tag.findValue(mapping.label));
    }
    out << "},\"genre_as_tested\":";
    writeTestedGenres(out, tag.findValue("genre"), id3::BareNumbers::AsReferences);
    out << ",\"seconds\":";
    if (seconds)
        out << *seconds;
    else
        out << "null";
    out << '}';
}

void writeComment(std::ostream& out, const std::filesystem::path& path, std::string_view format,
                  const flac::CommentTag& tag, std::optional<double> seconds) {
    writeItems(out, path, format, tag, tag.values(), seconds);
}

// Opens the file at `path` and hands it to `read`; false once a reading error or a want of
// memory is written in the file's place.
template <typename Read>
bool readFileOrWriteError(std::ostream& out, const std::filesystem::path& path, Read read) {
    try {
        id3::FileSource file(path.c_str());
        read(file);
        return true;
    } catch (const id3::Error& error) {
        writeError(out, path, error);
    } catch (const std::bad_alloc&) {
        writeMemoryError(out, path);
    }
    return false;
}

void writeFlacFile(std::ostream& out, const std::filesystem::path& path) {
    std::optional<flac::FlacTag> tag;
    if (!readFileOrWriteError(out, path, [&](id3::FileSource& file) { tag.emplace(file); })) return;
    writeFlac(out, path, *tag);
}

void writeMp4File(std::ostream& out, const std::filesystem::path& path) {
    std::optional<mp4::Mp4Tag> tag;
    if (!readFileOrWriteError(out, path, [&](id3::FileSource& file) { tag.emplace(file); })) return;
    writeItems(out, path, "MP4", *tag, tag->values(), tag->seconds());
}

void writeChunkedFile(std::ostream& out, const std::filesystem::path& path) {
    std::optional<id3::Reader> reader;
    const auto read = [&](id3::FileSource& file) {
        if (iff::findId3Chunk(file)) reader.emplace(file, id3::FrameData::AllValues);
    };
    if (!readFileOrWriteError(out, path, read)) return;
    if (!reader) {  // no ID3 chunk: the form of a file without a tag
        std::istringstream nothing;
        reader.emplace(nothing, id3::FrameData::AllValues);
    }
    // Read only under --modern, which names a bare genre number as its reference.
    writeReader(out, path, *reader, id3::BareNumbers::AsReferences);
}

void writeOggFile(std::ostream& out, const std::filesystem::path& path) {
    std::optional<ogg::OggTag> tag;
    if (!readFileOrWriteError(out, path, [&](id3::FileSource& file) { tag.emplace(file, true); }))
        return;
    const std::string_view format = tag->codec() == ogg::Codec::Vorbis ? "Ogg Vorbis"
                                    : tag->codec() == ogg::Codec::Opus ? "Opus"
                                                                       : "Ogg FLAC";
    writeComment(out, path, format, tag->comment(), tag->seconds());
}

void writeMemoryError(std::ostream& out, const std::filesystem::path& path) {
    out << '{';
    writePath(out, path);
    out << R"(,"error":{"kind":"memory","message":"out of memory","offset":null}})";
}

void writeFile(std::ostream& out, const std::filesystem::path& path, bool modern) {
    const tunewright::TagFormat format = tunewright::tagFormatOf(path.native(), modern);
    if (format == tunewright::TagFormat::Flac) return writeFlacFile(out, path);
    if (format == tunewright::TagFormat::Ogg) return writeOggFile(out, path);
    if (format == tunewright::TagFormat::Mp4) return writeMp4File(out, path);
    if (format == tunewright::TagFormat::Chunked) return writeChunkedFile(out, path);
    std::optional<id3::Reader> reader;
    try {
        // Pictures and other frames that give no value are passed over, only their length kept.
        reader.emplace(path, id3::FrameData::AllValues);
    } catch (const id3::Error& error) {
        writeError(out, path, error);
        return;
    } catch (const std::bad_alloc&) {
        // This file's tag does not fit in the memory left; the next one may.
        writeMemoryError(out, path);
        return;
    }
    writeReader(out, path, *reader,
                modern ? id3::BareNumbers::AsReferences : id3::BareNumbers::AsText);
}

}  // namespace tagdump
