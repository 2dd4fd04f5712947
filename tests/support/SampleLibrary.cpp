/*
 * Fills one folder of a scratch directory with small files, each a tag from the TagBytes helpers,
 * stretches of audio, or both, plus one broken link.
 */
#include "SampleLibrary.h"

#include <string>

#include "TagBytes.h"

namespace tunewright::test {

void writeSampleLibrary(const TempDir& scratch, std::string_view folder) {
    const auto at = [&](std::string_view name) {
        return std::string(folder) + "/" + std::string(name);
    };
    scratch.file(at("queen.mp3"),
                 tag(3, 0,
                     frame3("TPE1", text(0, "Queen")) + frame3("TYER", text(0, "1975")) +
                         frame3("TCON", text(0, "(17)"))) +
                     audio(300));
    scratch.file(
        at("wings.mp3"),
        tag(3, 0, frame3("TPE1", text(3, "Wings")) + frame3("TYER", text(0, "1980"))) + audio(300));
    // An ID3v1 block is the last 128 bytes of a file, so here the audio comes first.
    scratch.file(at("v1/queen-v1.mp3"),
                 audio(300) + v1({"Song", "QUEEN", "Album", "1977", "", 13}));
    // The length 10 (4 + 1 + 5) is needed because a string made from the bare literal would stop
    // at the zero between the two names.
    scratch.file(at("both.mp3"),
                 tag(3, 0, frame3("TPE1", text(0, std::string("Abba\0Queen", 10)))) + audio(300));
    scratch.file(at("untagged.mp3"), audio(300));
    scratch.file(at("queen-notes.txt"), tag(3, 0, frame3("TPE1", text(0, "Queen"))));
    scratch.file(at("bad/not-utf8.mp3"), tag(3, 0, frame3("TPE1", text(3, "Queen\xff"))));
    // The header announces a 16-byte body, but the cut at 14 leaves 4 bytes of it, just the
    // frame's id.
    scratch.file(at("bad/short.mp3"), tag(3, 0, frame3("TPE1", text(0, "Queen"))).substr(0, 14));
    scratch.link(at("bad/dangling.mp3"), "nowhere");
}

}  // namespace tunewright::test
