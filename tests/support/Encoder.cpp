/*
 * Synthesises 16-bit PCM sound in memory and looks programs up on PATH. The two sample generators
 * return bare interleaved samples; the two WAV functions call them and put the same header in
 * front. The varied sound comes from one engine with a fixed seed, passed by reference through the
 * choice of each note and then the value of each sample, so the order and number of draws decide
 * the bytes.
 */
#include "Encoder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

namespace tunewright::test {
namespace {

constexpr double kAmplitude = 8000;
constexpr std::uint32_t kBytesPerSample = 2;

// `width` may be at most 4, for a 32-bit value cannot be shifted by 32. A negative sample arrives
// as its two's complement: -2 is 0xFFFFFFFE, and width 2 keeps FE FF.
std::string littleEndian(std::uint32_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The 36 counts what follows the RIFF size field before the samples: "WAVE" (4), the fmt chunk (8
// + 16) and the data chunk's header (8). At 44100 Hz in stereo, blockAlign is 4 and the byte rate
// 176400. The sizes are 32-bit, so `pcm` must stay below 4 GiB less those 36 bytes.
std::string wave(const std::string& pcm, std::uint32_t sampleRate, std::uint32_t channels) {
    const std::uint32_t blockAlign = channels * kBytesPerSample;
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size());
    return "RIFF" + littleEndian(36 + dataBytes, 4) + "WAVE" + "fmt " + littleEndian(16, 4) +
           littleEndian(1, 2) + littleEndian(channels, 2) + littleEndian(sampleRate, 4) +
           littleEndian(sampleRate * blockAlign, 4) + littleEndian(blockAlign, 2) +
           littleEndian(16, 2) + "data" + littleEndian(dataBytes, 4) + pcm;
}

enum class NoteKind { Rest, Tone, Noise, ToneWithNoise };

// One note of variedSamples, its values drawn from `random` (the engine's own sequence, the same
// everywhere, unlike the standard distributions').
struct Note {
    NoteKind kind;
    std::uint64_t samples;
    double hertz;
    double level;
};

Note nextNote(std::minstd_rand& random, std::uint32_t sampleRate, bool quieter) {
    constexpr double kHertz[] = {220, 330, 440, 550, 660, 880};
    constexpr std::uint32_t kShortestMs = 50, kMsRange = 250, kLowest = 1000, kLevelRange = 7000;
    const auto draw = [&](std::uint32_t range) { return random() % range; };
    Note note{};
    // Four draws per note, one statement each so that their order is fixed; a rest draws a pitch
    // and a level too. Reordering them changes all the sound after.
    note.kind = static_cast<NoteKind>(draw(4));
    // 50 to 299 ms, multiplied in 64 bits: 120 ms at 44100 Hz is 5292 samples. From 20 Hz up a
    // note has at least one sample, which variedSamples needs to move forward.
    note.samples = std::uint64_t{kShortestMs + draw(kMsRange)} * sampleRate / 1000;
    note.hertz = kHertz[draw(6)];
    note.level = (kLowest + draw(kLevelRange)) * (quieter ? 0.5 : 1.0);
    return note;
}

double noteValue(const Note& note, std::minstd_rand& random, double seconds) {
    const double tone = std::sin(2 * std::numbers::pi * note.hertz * seconds);
    // Drawn for rests and tones as well, so the engine moves on once per sample whatever the
    // note's kind.
    const double noise = static_cast<double>(random() % 20001) / 10000 - 1;  // -1 to 1
    switch (note.kind) {
        case NoteKind::Rest:
            return 0;
        case NoteKind::Tone:
            return note.level * tone;
        case NoteKind::Noise:
            return note.level * noise;
        case NoteKind::ToneWithNoise:
            break;
    }
    // The weights add up to 1, which keeps the mix within the note's level.
    return note.level * (0.6 * tone + 0.4 * noise);
}

}  // namespace

std::string programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        // The first match in PATH order wins.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

std::string sineSamples(int seconds, std::uint32_t sampleRate, const std::vector<double>& hertz) {
    // Widened before multiplying, so long sounds do not overflow 32 bits; `seconds` must not be
    // negative, or it wraps to a huge count.
    const std::uint64_t frames = static_cast<std::uint64_t>(seconds) * sampleRate;
    std::string pcm;
    pcm.reserve(frames * hertz.size() * kBytesPerSample);
    for (std::uint64_t i = 0; i < frames; ++i)
        for (double h : hertz) {
            // The phase comes from the frame's index, not from a running sum, so rounding errors
            // do not build up.
            const double value = kAmplitude * std::sin(2 * std::numbers::pi * h * i / sampleRate);
            pcm += littleEndian(
                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value))), 2);
        }
    return pcm;
}

std::string sineWave(int seconds, std::uint32_t sampleRate, const std::vector<double>& hertz) {
    return wave(sineSamples(seconds, sampleRate, hertz), sampleRate,
                static_cast<std::uint32_t>(hertz.size()));
}

std::string variedSamples(int seconds, std::uint32_t sampleRate, int channels) {
    constexpr std::uint64_t kSectionSeconds = 8;
    const std::uint64_t total = static_cast<std::uint64_t>(seconds) * sampleRate;
    std::minstd_rand random(7);
    std::string pcm;
    pcm.reserve(total * static_cast<std::uint64_t>(channels) * kBytesPerSample);
    for (std::uint64_t at = 0; at < total;) {
        // Decided by where the note starts: at 44100 Hz a section is 352800 samples, so a note
        // starting at 400000 is in section 1, a quieter one. A note that crosses the boundary
        // keeps its level.
        const bool quieter = at / (kSectionSeconds * sampleRate) % 2 == 1;
        const Note note = nextNote(random, sampleRate, quieter);
        // The last note is cut at `total`, which makes the length exact.
        for (std::uint64_t i = at; i < std::min(total, at + note.samples); ++i) {
            const double value = noteValue(note, random, static_cast<double>(i) / sampleRate);
            const std::string sample = littleEndian(
                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value))), 2);
            // One value is computed per frame and then repeated, so the number of channels does
            // not alter the sequence of draws.
            for (int c = 0; c < channels; ++c) pcm += sample;
        }
        at += note.samples;
    }
    return pcm;
}

std::string variedWave(int seconds, std::uint32_t sampleRate, int channels) {
    return wave(variedSamples(seconds, sampleRate, channels), sampleRate,
                static_cast<std::uint32_t>(channels));
}

}  // namespace tunewright::test
