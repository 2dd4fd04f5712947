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

}  // namespace tunewright::test
