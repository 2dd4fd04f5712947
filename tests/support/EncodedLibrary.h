// The encoded library: the tracks of EncodedTracks.h made at test time by Debian's encoders
// (flac, vorbis-tools, opus-tools, ffmpeg, lame), each from the same two seconds of a tone. A
// track whose programs are not installed is not made, so that a suite can skip it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "EncodedTracks.h"
#include "TempDir.h"

namespace tunewright::test {

// The programs of the track's maker that are not on PATH, by name; empty when it can be made.
std::vector<std::string> missingPrograms(const EncodedTrack& track);

// What every track is encoded from: a PCM WAV file of two seconds of 440 and 660 Hz, 44.1 kHz
// stereo. Two seconds keep every length clear of a half second, where a rounding would differ.
std::string trackSource();

// Makes `track`'s file in `folder` from the WAV file `source`. Throws std::runtime_error, with
// the program's own message, when a program cannot be run or fails.
void encodeTrack(const EncodedTrack& track, const std::string& source, const std::string& folder);

// Every track whose programs are installed, made in `folder` of `scratch`, the source beside it
// (not in the folder); the tracks made, in encodedTracks()'s order.
std::vector<EncodedTrack> writeEncodedLibrary(const TempDir& scratch, std::string_view folder);

}  // namespace tunewright::test
