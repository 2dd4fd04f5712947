// Real MP3 files for the tests: sine tones of known length, and the encoder lame found on PATH
// (Debian: lame). Suites that need encoded audio skip where lame is not installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tunewright::test {

// Where the program `name` is on PATH (an empty entry meaning the working directory); "" when it
// is not installed.
std::string programOnPath(const std::string& name);

// lame's path from PATH, or "".
inline std::string lameProgram() {
    return programOnPath("lame");
}

// `seconds` of 16-bit little-endian PCM at `sampleRate`, one channel per frequency given, the
// channels' samples interleaved: a sine of that many hertz at a quarter of full scale.
std::string sineSamples(int seconds, std::uint32_t sampleRate, const std::vector<double>& hertz);

// The same samples as a PCM WAV file.
std::string sineWave(int seconds, std::uint32_t sampleRate, const std::vector<double>& hertz);

// `seconds` of sound that varies as music does, so that a variable-bitrate encoder's frames vary
// in size: notes of 50 to 300 ms, each a rest, a tone, noise or a tone with noise, at a level of
// its own, louder and quieter by turns every 8 seconds; the same in each of `channels` channels,
// and the same on every call. As 16-bit little-endian PCM, and as a WAV file.
std::string variedSamples(int seconds, std::uint32_t sampleRate, int channels);
std::string variedWave(int seconds, std::uint32_t sampleRate, int channels);

}  // namespace tunewright::test
