// Small tagged audio files for runs with a tag filter.
#pragma once

#include <string>
#include <utility>
#include <vector>

// An ID3v2.3 tag holding ISO-8859-1 text frames, e.g. {{"TPE1", "Queen"}, {"TYER", "1975"}},
// followed by a few bytes standing in for the audio.
std::string taggedMp3(const std::vector<std::pair<std::string, std::string>>& textFrames);

// A file with no tag at all.
std::string untaggedMp3();
