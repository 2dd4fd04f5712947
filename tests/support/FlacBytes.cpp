/*
 * Builds FLAC metadata as byte strings that callers join together. The caller passes `last` for
 * the final block of a file, and for that one alone.
 */
#include "FlacBytes.h"

#include "TagBytes.h"

namespace tunewright::test {

std::string block(int type, const std::string& body, bool last) {
    // The length is written in four bytes and its top one then overwritten, so a body must be
    // shorter than 16 MiB. A last block of type 0 with 34 bytes becomes 80 00 00 22.
    std::string bytes = bigEndian(body.size(), 4);
    bytes[0] = static_cast<char>((last ? 0x80 : 0) | type);  // over the length's top byte
    bytes.append(body);
    return bytes;
}

std::string streamInfo(std::uint32_t sampleRate, std::uint64_t samples, bool last) {
    std::string body = bigEndian(4096, 2) + bigEndian(4096, 2) + bigEndian(0, 3) + bigEndian(0, 3);
    // sample rate (20 bits), channels - 1 (3 bits), bits per sample - 1 (5 bits), samples (36)
    const std::uint64_t packed = (std::uint64_t(sampleRate) << 44) | (std::uint64_t(1) << 41) |
                                 (std::uint64_t(15) << 36) | (samples & 0xFFFFFFFFFull);
    body += bigEndian(packed, 8) + std::string(16, '\0');
    return block(0, body, last);
}

std::string littleEndian32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string vorbisComment(const std::string& vendor, std::initializer_list<std::string> fields) {
    std::string bytes = littleEndian32(vendor.size()) + vendor + littleEndian32(fields.size());
    for (const std::string& field : fields) bytes += littleEndian32(field.size()) + field;
    return bytes;
}

std::string flacFile(const std::string& blocks) {
    return "fLaC" + blocks;
}

}  // namespace tunewright::test
