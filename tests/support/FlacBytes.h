// FLAC metadata built from readable pieces, for the tests and the fuzzer's seeds:
//   flacFile(streamInfo(44100, 441000) + block(4, vorbisComment("v", {"ARTIST=Queen"}), true))
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tunewright::test {

// A metadata block: its 4-byte header (last-block flag, 7-bit type, 24-bit length) and body.
std::string block(int type, const std::string& body, bool last = false);
// A STREAMINFO block (type 0) with this sample rate and total samples (2 channels, 16 bits).
std::string streamInfo(std::uint32_t sampleRate, std::uint64_t samples, bool last = false);
// A Vorbis comment's bytes: vendor, count, each "NAME=value", all lengths little-endian.
std::string vorbisComment(const std::string& vendor, std::initializer_list<std::string> fields);
// `value` as four little-endian bytes.
std::string littleEndian32(std::uint32_t value);
// "fLaC" and the blocks.
std::string flacFile(const std::string& blocks);

}  // namespace tunewright::test
