// Whole files' leading bytes (or, for ID3v1, a whole small file) of the kinds a music library
// holds, for the tag reader's micro-benchmarks.
#pragma once

#include <string>

namespace bench {

// ID3v2.3: eight text frames (ISO-8859-1, one UTF-16 with a byte-order mark), 1 KB of padding,
// then a little audio.
std::string typicalV23Tag();
// The same with a 40 KB front cover (APIC) after the text frames.
std::string v23TagWithPicture();
// ID3v2.4, unsynchronised: header flag and each frame's flag set, frame data unsynchronised,
// UTF-8 text and a 20 KB picture as the last frame, then padding.
std::string unsynchronisedV24Tag();
// No ID3v2 tag: 4 KB of audio, then a 128-byte ID3v1.1 tag.
std::string id3v1File();

}  // namespace bench
