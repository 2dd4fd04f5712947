// stress_tags DIR: writes the files that measure what the reader's worst tags cost, each alone in
// a folder of its own (DIR/NAME/tag.mp3, a little audio after the tag), so that a run can be
// pointed at one:
//   many-frames       16 MiB tag: a "TPE1", then 1,525,201 frames "ZZZZ" of one data byte
//   many-pieces       16 MiB tag: one "TPE1" of encoding 0, 'a', 0, 'a', ... (8,388,607 pieces)
//   unsync-120mb      120 MiB unsynchronised tag: a 60 MiB picture of FF bytes, each stuffed
//   compressed-62mb   1.2 MB tag: a compressed "TIT2" of 62 MiB text, past the 16 MiB a tag may
//                     hold: refused once inflating reaches that
//   compressed-16mb   256 KiB tag: a compressed "TIT2" of 16 MiB less 256 KiB and 3 bytes of
//                     text, the most the reader interprets in one tag
//   text-16mb         16 MiB tag: a "TIT2" of 16 MiB less 1 byte of text, uncompressed
//   picture-200mb     200 MiB tag: "TPE1", an "APIC" of 200 MiB, "TIT2": the filter and tagdump
//                     pass the picture over; a full read refuses it
//   label-texts       16 MiB tag: the seven frames the filter's labels try in ID3v2.3, of
//                     2.3 MiB of text each (all of them kept by the filter's read)
// Then, for example:
//   /usr/bin/time -f '%M KB %e s' build/tunewright-tagdump DIR/many-frames/tag.mp3 >/dev/null
//   /usr/bin/time -f '%M KB %e s' build/playlist_bench --dirs DIR/many-frames --out x.m3u
//       --artist Q
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "StressTags.h"
#include "TagBytes.h"

namespace {

using namespace tunewright::test;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kFrameHeader = 10;

struct StressFile {
    const char* name;
    std::function<std::string()> make;
};

const StressFile kFiles[] = {
    // The "TPE1" frame of one data byte ("Q") takes 12 bytes; each "ZZZZ" frame 11.
    {"many-frames", [] { return manyFramesTag((16 * kMiB - kFrameHeader - 12) / 11); }},
    // Frame header and encoding byte, then 2 * pieces - 1 bytes.
    {"many-pieces", [] { return manyPiecesTag((16 * kMiB - kFrameHeader - 1) / 2); }},
    {"unsync-120mb", [] { return unsynchronisedTag(60 * kMiB); }},
    {"compressed-62mb", [] { return compressedTextTag(62 * kMiB, 1200 * 1000); }},
    {"compressed-16mb", [] { return compressedTextTag(16 * kMiB - 256 * 1024 - 3, 256 * 1024); }},
    {"text-16mb",
     [] { return tag(3, 0, frame3("TIT2", text(0, std::string(16 * kMiB - 2, 't')))); }},
    {"picture-200mb", [] { return pictureTag(200 * kMiB); }},
    {"label-texts",
     [] {
         std::string body;
         for (const char* id : {"TALB", "TOAL", "TPE1", "TOPE", "TIT2", "TYER", "TCON"})
             body += frame3(id, text(0, std::string(16 * kMiB / 7 - kFrameHeader - 1, id[1])));
         return tag(3, 0, body);
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stress_tags DIR\n";
        return 2;
    }
    for (const StressFile& file : kFiles) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / file.name;
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / "tag.mp3", std::ios::binary);
        const std::string bytes = file.make() + audio(4096);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "stress_tags: cannot write " << (folder / "tag.mp3").string() << "\n";
            return 1;
        }
        std::cout << (folder / "tag.mp3").string() << ": " << bytes.size() << " bytes\n";
    }
    return 0;
}
