// Ogg pages built from readable pieces, for the tests, with their checksums computed here (apart
// from the reader's):
//   oggPage(2, 0, 7, {vorbisIdentification(44100)}) + oggPage(0, -1, 7, {comment})
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tunewright::test {

// One page of stream `serial`: header type (1 continued, 2 first, 4 last), granule position, and
// the packets laid out in segments. `open`: the last packet goes on over the next page (its
// segments end with a 255; it must then be a multiple of 255 bytes long).
std::string oggPage(int headerType, std::int64_t granule, std::uint32_t serial,
                    const std::vector<std::string>& packets, bool open = false);
// The same page with its checksum as the reader computes it, for a page built by hand.
std::string withOggChecksum(std::string page);

// Vorbis's identification header at this sample rate (2 channels).
std::string vorbisIdentification(std::uint32_t sampleRate);
// "OpusHead" with this pre-skip.
std::string opusHead(std::uint16_t preSkip);
// Ogg FLAC's first packet: 0x7F "FLAC" 1.0, one more header, "fLaC" and STREAMINFO.
std::string flacMappingHead(std::uint32_t sampleRate);

}  // namespace tunewright::test
