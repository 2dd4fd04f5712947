#include "Id3Chunk.h"

#include <string>
#include <string_view>

#include "FormatError.h"

namespace iff {
namespace {

constexpr std::size_t kFormHeaderLength = 12;
constexpr std::size_t kChunkHeaderLength = 8;

std::uint32_t sizeAt(std::string_view bytes, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t byte = bigEndian ? at + i : at + 3 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[byte]);
    }
    return value;
}

}  // namespace

bool findId3Chunk(id3::ByteSource& source) {
    std::string form;
    if (source.read(kFormHeaderLength, form) < kFormHeaderLength)
        throw flac::FormatError("WAV/AIFF: file shorter than its header", form.size());
    const std::string_view kind = std::string_view(form).substr(8);
    const bool riff = form.starts_with("RIFF") && kind == "WAVE";
    const bool aiff = form.starts_with("FORM") && (kind == "AIFF" || kind == "AIFC");
    if (!riff && !aiff)
        throw flac::FormatError("WAV/AIFF: no \"RIFF\"...\"WAVE\" or \"FORM\"...\"AIFF\" header",
                                0);
    for (std::size_t chunks = 1; chunks <= kMaxChunks; ++chunks) {
        std::string header;
        if (source.read(kChunkHeaderLength, header) < kChunkHeaderLength) return false;
        const std::string_view id = std::string_view(header).substr(0, 4);
        if (id == "ID3 " || (riff && id == "id3 ")) return true;
        const std::uint64_t length = sizeAt(header, 4, aiff) + (sizeAt(header, 4, aiff) & 1u);
        if (source.skip(length) < length) return false;  // the last chunk, cut: no tag after it
    }
    throw flac::FormatError(
        "WAV/AIFF: no ID3 chunk in the first " + std::to_string(kMaxChunks) + " chunks",
        source.position());
}

}  // namespace iff
