#include "EveryKindOfFile.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TagBytes.h"

namespace fs = std::filesystem;

namespace tunewright::test {
namespace {

// Stands for the audio around a tag.
std::string someAudio() {
    return audio(300);
}

std::string v1Tag(const std::string& title, const std::string& artist, int genre) {
    return v1({title, artist, "A", "1977", "", genre});
}

// An unsynchronised ID3v2.4 tag whose last frame holds `pairs` stuffed FF 00 pairs after `lead`
// bytes: reading it fetches one replacement byte per pair, past the tag's end into `after`.
std::string unsynchronised(std::size_t lead, std::size_t pairs, const std::string& after) {
    std::string data;
    for (std::size_t i = 0; i < pairs; ++i) data += std::string("\xFF\x00", 2);
    const std::string frames =
        frame4("TPE1", text(0, "Queen")) + frame4("PRIV", std::string(lead, 'x') + data);
    return header(4, 0, 0x80, static_cast<std::uint32_t>(frames.size())) + frames + after;
}

std::string picture(std::size_t size) {
    return text(0, "image/png") + std::string("\0\3\0", 3) + std::string(size, '\x89');
}

// `count` one-byte private frames after the artist: past the reader's frame limit when many.
std::string manyFrames(std::size_t count) {
    std::string frames = frame3("TPE1", text(0, "Queen"));
    for (std::size_t i = 0; i < count; ++i) frames += frame3("ZZZZ", "z");
    return tag(3, 0, frames);
}

void library(const TempDir& tree, const std::string& at) {
    const auto file = [&](const std::string& name, const std::string& bytes) {
        tree.file(at + "/" + name, bytes);
    };
    const std::string queen = frame3("TPE1", text(0, "Queen"));
    file("v23.mp3", tag(3, 0,
                        queen + frame3("TIT2", text(1, std::string("\xFF\xFES\0o\0n\0g\0", 10))) +
                            frame3("TCON", text(0, "(17)"))) +
                        someAudio());
    file("v24.mp3", tag(4, 0, frame4("TPE1", text(3, "Queen")) + frame4("TDRC", text(3, "1975"))) +
                        someAudio());
    file("v22.mp3",
         tag(2, 0, frame2("TP1", text(0, "Wings")) + frame2("TT2", text(0, "x"))) + someAudio());
    file("picture.mp3",
         tag(3, 0, frame3("APIC", picture(30000)) + queen + std::string(500, '\0')) + someAudio());
    file("huge.mp3", tag(3, 0, frame3("APIC", picture(4'500'000)) + queen));
    file("many-frames.mp3", manyFrames(60'000));
    file("compressed.mp3",
         tag(3, 0, frame3("TPE1", zlib(text(0, "Queen")), 0x0080, bigEndian(6, 4))));
    file("unsync-long.mp3", unsynchronised(4000, 300, std::string(1000, 'A')));
    file("unsync-short.mp3", unsynchronised(100, 50, std::string(1000, 'A')));
    file("unsync-at-end.mp3", unsynchronised(100, 50, ""));
    file("v1-small.mp3", std::string(72, '\xAA') + v1Tag("T", "Queen", 13));
    file("v1-exact.mp3", v1Tag("T", "Wings", 1));
    file("v1-large.mp3", std::string(10000, '\xAA') + v1Tag("T", "Queen", 13));
    file("v1-beyond-prefetch.mp3",
         std::string(5'000'000, '\xAA') + v1({"", "Queen", "", "", "", 0}));
    file("untagged.mp3", someAudio());
    file("empty.mp3", "");
    file("short.mp3", "ID3");
    file("header-only.mp3", header(3, 0, 0, 1000));
    file("bad-version.mp3", header(5, 0, 0, 20) + std::string(20, '\0'));
    file("not-utf8.mp3", tag(3, 0, frame3("TPE1", text(3, "Queen\xFF"))));
    file("long-frame.mp3", header(3, 0, 0, 12) + "TPE1" + bigEndian(900, 4) + "\0\0\0Q");
    file("cut.mp3", tag(3, 0, queen + frame3("APIC", picture(9000))).substr(0, 6000));
    file("line\nbreak.mp3", tag(3, 0, queen));
    file("queen.mp3\nnotes", tag(3, 0, queen));
    file("cover.jpg", tag(3, 0, queen));
    file("notes.txt", "");
    tree.link(at + "/links/good.mp3", "../v23.mp3");
    tree.link(at + "/links/dangling.mp3", "nowhere.mp3");
    tree.link(at + "/links/loop.mp3", "loop.mp3");
    tree.link(at + "/links/folder.mp3", "..");
    tree.link(at + "/links/null.mp3", "/dev/null");
    tree.link(at + "/links/zero.mp3", "/dev/zero");
    tree.link(at + "/links/unreadable-memory.mp3", "/proc/self/mem");  // opens; reads fail
    fs::create_hard_link(tree.path(at + "/v24.mp3"), tree.path(at + "/links/hard.mp3"));
    ::mkfifo(tree.path(at + "/pipe.mp3").c_str(), 0644);
    file("no-permission.mp3", tag(3, 0, queen));  // unreadable, unless the tests run as root
    ::chmod(tree.path(at + "/no-permission.mp3").c_str(), 0);
}

}  // namespace

// Folders as a music library nests them, more than are listed ahead at once, with empty ones, a
// link to a folder, and a chain deeper than the folders held open at once.
void folders(const TempDir& tree, const std::string& at) {
    const std::string queen = tag(3, 0, frame3("TPE1", text(0, "Queen"))) + someAudio();
    for (int artist = 0; artist < 30; ++artist) {
        const std::string artistFolder = at + "/artist " + std::to_string(artist);
        for (int album = 0; album < 3; ++album) {
            const std::string albumFolder = artistFolder + "/album " + std::to_string(album);
            tree.file(albumFolder + "/1.mp3", queen);
            tree.file(albumFolder + "/2.mp3", someAudio());
            if (album == 1) tree.file(albumFolder + "/cover.jpg", "");
        }
        if (artist % 10 == 0) tree.directory(artistFolder + "/empty");
    }
    tree.link(at + "/artist 3/elsewhere", "../artist 4");
    std::string deep = at + "/deep";
    for (int level = 0; level < 40; ++level) {
        deep.append("/").append(std::to_string(level));
        if (level % 8 == 0) tree.file(deep + "/song.mp3", queen);
    }
}

void makeEveryKindOfFile(const TempDir& tree, const std::string& folder) {
    library(tree, folder);
    library(tree, folder + "/again/deeper");
    folders(tree, folder + "/folders");
    // More selected files in one folder than are fetched ahead, between files that are not.
    for (int i = 0; i < 300; ++i) {
        const std::string name = folder + "/many/" + std::to_string(i);
        const std::string artist = i % 3 == 0 ? "Queen" : "Other";
        if (i % 7 == 0)
            tree.file(name + ".mp3", someAudio() + v1({"", artist, "", "", "", 13}));
        else
            tree.file(name + ".mp3", tag(3, 0, frame3("TPE1", text(0, artist))) + someAudio());
        if (i % 5 == 0) tree.file(name + ".txt", "");
    }
}

void dropCachedPages(const TempDir& tree, const std::string& folder) {
    // At most a few directories open at once: the process may be short of descriptors.
    constexpr int kOpenDirectories = 4;
    ::nftw(
        tree.path(folder).c_str(),
        [](const char* path, const struct stat* info, int kind, FTW*) {
            if (kind != FTW_F || !S_ISREG(info->st_mode)) return 0;
            const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
            if (fd < 0) return 0;
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
            return 0;
        },
        kOpenDirectories, FTW_PHYS);
}

}  // namespace tunewright::test
