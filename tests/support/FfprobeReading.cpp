/*
 * Runs ffprobe on a file and turns its JSON into a FfprobeReading. The format's tags are added
 * first and then each stream's in order; since a key already present is kept, that order is what
 * gives the format precedence. A failed run or unusable output throws, while an absent duration or
 * audio stream leaves its field empty.
 */
#include "FfprobeReading.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Encoder.h"
#include "ProgramRun.h"

namespace tunewright::test {
namespace {

// Changes A to Z only, whatever the locale; the bytes of UTF-8 letters beyond ASCII pass through
// as they are.
std::string lowerAscii(std::string key) {
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Adds the string values of a "tags" object under their keys in lower case, where the reading
// has none yet.
void addTags(const nlohmann::json& owner, std::map<std::string, std::string>& tags) {
    const auto found = owner.find("tags");
    if (found == owner.end() || !found->is_object()) return;
    // Keys are folded before the insertion, so "TITLE" in the format and "title" in a stream meet
    // as one key and the first stays.
    for (const auto& [key, value] : found->items())
        if (value.is_string()) tags.try_emplace(lowerAscii(key), value.get<std::string>());
}

}  // namespace

std::string ffprobeProgram() {
    return programOnPath("ffprobe");
}

FfprobeReading readWithFfprobe(const std::string& path) {
    const ProgramOutcome outcome = runProgram({ffprobeProgram(), "-v", "error", "-print_format",
                                               "json", "-show_format", "-show_streams", path});
    if (outcome.exitCode != 0)
        throw std::runtime_error("ffprobe " + path + " failed (exit status " +
                                 std::to_string(outcome.exitCode) + "): " + outcome.err);
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the next check covers both cases.
    const nlohmann::json json = nlohmann::json::parse(outcome.out, nullptr, false);
    if (!json.is_object()) throw std::runtime_error("ffprobe " + path + " printed no JSON object");
    FfprobeReading reading;
    const nlohmann::json format = json.value("format", nlohmann::json::object());
    addTags(format, reading.tags);
    for (const nlohmann::json& stream : json.value("streams", nlohmann::json::array())) {
        addTags(stream, reading.tags);
        // An embedded cover shows up as a video stream and is passed over here, though its tags
        // have been added.
        if (reading.audioCodec.empty() && stream.value("codec_type", "") == "audio")
            reading.audioCodec = stream.value("codec_name", "");
    }
    // ffprobe gives numbers as strings, to the microsecond: "2.037551".
    if (format.contains("duration") && format["duration"].is_string())
        reading.seconds = std::stod(format["duration"].get<std::string>());
    return reading;
}

}  // namespace tunewright::test
