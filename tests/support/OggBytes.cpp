/*
 * Builds Ogg pages and the first packets of Vorbis, Opus and FLAC streams. The packet builders
 * return bare packets; oggPage splits them into segments, puts the page header in front and fills
 * in the checksum last, since it covers the whole page.
 */
#include "OggBytes.h"

#include "FlacBytes.h"

namespace tunewright::test {
namespace {

std::string littleEndian(std::uint64_t value, int width) {
    std::string bytes;
    // Past the value's eight bytes, zeros: a shift of 64 bits or more means nothing in C++.
    for (int i = 0; i < width; ++i)
        bytes += i < 8 ? static_cast<char>((value >> (8 * i)) & 0xFF) : '\0';
    return bytes;
}

// Bit by bit, as the format's documents give it: polynomial 0x04C11DB7, not reflected.
std::uint32_t checksum(const std::string& page) {
    std::uint32_t crc = 0;
    for (const char c : page) {
        // The cast to unsigned char stops bytes from 0x80 up from being sign-extended over the
        // rest of the register.
        crc ^= std::uint32_t(static_cast<unsigned char>(c)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

}  // namespace

std::string withOggChecksum(std::string page) {
    // The checksum stands at bytes 22 to 25 and is computed with that field zeroed, so an old
    // value must be cleared first. A page shorter than 22 bytes makes replace throw.
    page.replace(22, 4, 4, '\0');
    page.replace(22, 4, littleEndian(checksum(page), 4));
    return page;
}

std::string oggPage(int headerType, std::int64_t granule, std::uint32_t serial,
                    const std::vector<std::string>& packets, bool open) {
    std::string table, body;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        std::size_t left = packets[i].size();
        for (; left >= 255; left -= 255) table += static_cast<char>(255);
        // A value below 255 ends a packet: 600 bytes give 255, 255, 90, and 510 give 255, 255, 0.
        // An open packet leaves this value out.
        if (!(open && i + 1 == packets.size())) table += static_cast<char>(left);
        body += packets[i];
    }
    // The number of segments is a single byte, so the packets of one page may need at most 255
    // table entries. A granule of -1 is written as eight FF bytes.
    std::string page = "OggS" + std::string(1, '\0') + static_cast<char>(headerType) +
                       littleEndian(static_cast<std::uint64_t>(granule), 8) +
                       littleEndian(serial, 4) + littleEndian(0, 4) + littleEndian(0, 4) +
                       static_cast<char>(table.size()) + table + body;
    return withOggChecksum(page);
}

std::string vorbisIdentification(std::uint32_t sampleRate) {
    return "\x01vorbis" + littleEndian(0, 4) + '\x02' + littleEndian(sampleRate, 4) +
           littleEndian(0, 12) + '\xB8' + '\x01';
}

std::string opusHead(std::uint16_t preSkip) {
    return "OpusHead" + std::string(1, '\x01') + '\x02' + littleEndian(preSkip, 2) +
           littleEndian(48000, 4) + littleEndian(0, 2) + '\0';
}

std::string flacMappingHead(std::uint32_t sampleRate) {
    // The literal is split because the F of "FLAC" would otherwise be read as a further digit of
    // the \x7F escape.
    return "\x7F"
           "FLAC" +
           std::string(1, '\x01') + '\0' + std::string(1, '\0') + '\x01' + "fLaC" +
           streamInfo(sampleRate, 0);
}

}  // namespace tunewright::test
