#include "Encoder.h"

#include <unistd.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace tunewright::test {
namespace {

constexpr double kAmplitude = 8000;
constexpr std::uint32_t kBytesPerSample = 2;

std::string littleEndian(std::uint32_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

std::string programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

std::string sineSamples(int seconds, std::uint32_t sampleRate, const std::vector<double>& hertz) {
    const std::uint64_t frames = static_cast<std::uint64_t>(seconds) * sampleRate;
    std::string pcm;
    pcm.reserve(frames * hertz.size() * kBytesPerSample);
    for (std::uint64_t i = 0; i < frames; ++i)
        for (double h : hertz) {
            const double value = kAmplitude * std::sin(2 * std::numbers::pi * h * i / sampleRate);
            pcm += littleEndian(
                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value))), 2);
        }
    return pcm;
}

std::string sineWave(int seconds, std::uint32_t sampleRate, const std::vector<double>& hertz) {
    const std::string pcm = sineSamples(seconds, sampleRate, hertz);
    const auto channels = static_cast<std::uint32_t>(hertz.size());
    const std::uint32_t blockAlign = channels * kBytesPerSample;
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size());
    return "RIFF" + littleEndian(36 + dataBytes, 4) + "WAVE" + "fmt " + littleEndian(16, 4) +
           littleEndian(1, 2) + littleEndian(channels, 2) + littleEndian(sampleRate, 4) +
           littleEndian(sampleRate * blockAlign, 4) + littleEndian(blockAlign, 2) +
           littleEndian(16, 2) + "data" + littleEndian(dataBytes, 4) + pcm;
}

}  // namespace tunewright::test
