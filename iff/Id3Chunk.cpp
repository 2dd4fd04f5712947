/*
 * Walks the chunks of a WAV or AIFF file up to the one that holds the ID3 tag. The form header
 * settles the byte order of the sizes and which chunk ids count; the source must stand at the
 * file's start. Each chunk before the tag is passed by its claimed size and, when asked for, noted
 * for the audio length.
 */
#include "Id3Chunk.h"

#include <algorithm>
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

// Passes over a chunk's data and its pad byte, noting it; false where the file ends first.
bool passChunk(id3::ByteSource& source, std::string_view id, std::uint64_t dataBytes,
               ChunkLength* length) {
    std::string first;
    // Only a describing chunk has its first bytes read, 18 at most; what was read is then
    // subtracted from the distance to skip.
    if (length && length->describes(id))
        source.read(static_cast<std::size_t>(
                        std::min<std::uint64_t>(dataBytes, ChunkLength::kDescriptionBytes)),
                    first);
    const std::uint64_t rest = dataBytes - first.size();
    const std::uint64_t passed = first.size() + source.skip(rest);
    // Noted before the check for a cut chunk, with the bytes really passed, so that audio data cut
    // short still counts towards the length.
    if (length) length->note(id, passed, first);
    if (passed < dataBytes) return false;
    // Data of 5 bytes takes 6 in the file; without this step the next header would be read one
    // byte early.
    return (dataBytes & 1u) == 0 || source.skip(1) == 1;
}

}  // namespace

bool findId3Chunk(id3::ByteSource& source, std::optional<ChunkLength>* noted) {
    std::string form;
    if (source.read(kFormHeaderLength, form) < kFormHeaderLength)
        throw flac::FormatError("WAV/AIFF: file shorter than its header", form.size());
    const std::string_view kind = std::string_view(form).substr(8);
    const bool riff = form.starts_with("RIFF") && kind == "WAVE";
    const bool aiff = form.starts_with("FORM") && (kind == "AIFF" || kind == "AIFC");
    if (!riff && !aiff)
        throw flac::FormatError("WAV/AIFF: no \"RIFF\"...\"WAVE\" or \"FORM\"...\"AIFF\" header",
                                0);
    ChunkLength* const length = noted ? &noted->emplace(aiff) : nullptr;
    for (std::size_t chunks = 1; chunks <= kMaxChunks; ++chunks) {
        std::string header;
        // Fewer than eight bytes cannot start another chunk, so the walk ends here without an
        // error.
        if (source.read(kChunkHeaderLength, header) < kChunkHeaderLength) return false;
        const std::string_view id = std::string_view(header).substr(0, 4);
        // Returns before touching the data, which leaves the source on the tag's first byte.
        if (id == "ID3 " || (riff && id == "id3 ")) return true;
        // The last chunk, cut: no tag after it.
        if (!passChunk(source, id, sizeAt(header, 4, aiff), length)) return false;
    }
    throw flac::FormatError(
        "WAV/AIFF: no ID3 chunk in the first " + std::to_string(kMaxChunks) + " chunks",
        source.position());
}

}  // namespace iff
