/*
 * Builds a tree of files in the many shapes a tag reader can meet: several tag versions, tags cut
 * short or very large, links to odd targets, a pipe and a file without permissions. Small helpers
 * put headers and frames together as bytes, and one function writes a full set of such files below
 * a given folder. The set is placed twice, the second time deep inside the first, and a folder
 * with hundreds of files is added. Dropping the cached pages is a separate step for a tree that
 * has already been written.
 */
#include "EveryKindOfFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TagBytes.h"

namespace fs = std::filesystem;

namespace tunewright::test {
namespace {

// Writes `width` groups of `bitsPerByte` bits, the highest group first. ID3v2 sizes use 7 bits a
// byte: 1000 in four bytes becomes 0, 0, 7, 104, as 7 * 128 + 104 = 1000.
std::string bigEndian(std::size_t n, int width, int bitsPerByte = 8) {
    std::string bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes += static_cast<char>((n >> (i * bitsPerByte)) & ((1u << bitsPerByte) - 1));
    return bytes;
}

// `size` counts the bytes after this ten-byte header, not the header itself.
std::string header(int major, int flags, std::size_t size) {
    return "ID3" + std::string{static_cast<char>(major), 0, static_cast<char>(flags)} +
           bigEndian(size, 4, 7);
}

// An ID3v2.2 frame has a name of three letters, a size of three full bytes and no flags.
std::string frame22(std::string_view id, std::string_view data) {
    return std::string(id) + bigEndian(data.size(), 3) + std::string(data);
}

// An ID3v2.4 frame writes its size with 7 bits a byte, followed by two flag bytes, here zero.
std::string frame24(std::string_view id, std::string_view data) {
    return std::string(id) + bigEndian(data.size(), 4, 7) + std::string(2, '\0') +
           std::string(data);
}

// An unsynchronised ID3v2.4 tag whose last frame holds `pairs` stuffed FF 00 pairs after `lead`
// bytes: reading it fetches one replacement byte per pair, past the tag's end into `after`.
std::string unsynchronised(std::size_t lead, std::size_t pairs, const std::string& after) {
    std::string data;
    // The explicit length keeps the zero byte, at which a plain C string would end.
    for (std::size_t i = 0; i < pairs; ++i) data += std::string("\xFF\x00", 2);
    const std::string frames =
        frame24("TPE1", textData(0, "Queen")) + frame24("PRIV", std::string(lead, 'x') + data);
    // 0x80 is the header's unsynchronisation flag. The size counts the stuffed zero bytes too, as
    // they are part of the stored tag.
    return header(4, 0x80, frames.size()) + frames + after;
}

// `size` counts the image bytes alone. The three bytes before them end the MIME type, give the
// picture type and end an empty description.
std::string picture(std::size_t size) {
    return textData(0, "image/png") + std::string("\0\3\0", 3) + std::string(size, '\x89');
}

void library(const TempTree& tree, const std::string& at) {
    const auto file = [&](const std::string& name, const std::string& bytes) {
        tree.file(at + "/" + name, bytes);
    };
    const std::string queen = frame23("TPE1", textData(0, "Queen"));
    file("v23.mp3", tag23(queen + frame23("TIT2", textData(1, "\xFF\xFES\0o\0n\0g\0")) +
                          frame23("TCON", textData(0, "(17)"))) +
                        audio());
    const std::string v24 =
        frame24("TPE1", textData(3, "Queen")) + frame24("TDRC", textData(3, "1975"));
    file("v24.mp3", header(4, 0, v24.size()) + v24 + audio());
    const std::string v22 = frame22("TP1", textData(0, "Wings")) + frame22("TT2", textData(0, "x"));
    file("v22.mp3", header(2, 0, v22.size()) + v22 + audio());
    // The picture stands before the artist, so a reader has to get past it to find the name; in
    // huge.mp3 that means 4.5 million bytes.
    file("picture.mp3",
         tag23(frame23("APIC", picture(30000)) + queen + std::string(500, '\0')) + audio());
    file("huge.mp3", tag23(frame23("APIC", picture(4'500'000)) + queen));
    file("unsync-long.mp3", unsynchronised(4000, 300, std::string(1000, 'A')));
    file("unsync-short.mp3", unsynchronised(100, 50, std::string(1000, 'A')));
    // Nothing follows this tag, so there are no bytes to fetch in place of the stuffed ones.
    file("unsync-at-end.mp3", unsynchronised(100, 50, ""));
    // An ID3v1 tag is the last 128 bytes of a file, so the filler before it sets how far from the
    // start it lies: 72 bytes, none, 10,000 or 5 million.
    file("v1-small.mp3", std::string(72, '\xAA') + tag1("T", "Queen", "A", "1977", 13));
    file("v1-exact.mp3", tag1("T", "Wings", "A", "1980", 1));
    file("v1-large.mp3", std::string(10000, '\xAA') + tag1("T", "Queen", "A", "1977", 13));
    file("v1-beyond-prefetch.mp3", std::string(5'000'000, '\xAA') + tag1("", "Queen", "", "", 0));
    file("untagged.mp3", audio());
    file("empty.mp3", "");
    file("short.mp3", "ID3");
    // Announces 1000 bytes of tag, but the file ends with the header.
    file("header-only.mp3", header(3, 0, 1000));
    file("bad-version.mp3", header(5, 0, 20) + std::string(20, '\0'));
    file("not-utf8.mp3", tag23(frame23("TPE1", textData(3, "Queen\xFF"))));
    file("long-frame.mp3", header(3, 0, 12) + "TPE1" + bigEndian(900, 4) + "\0\0\0Q");
    // The cut falls inside the picture's data, after a whole artist frame.
    file("cut.mp3", tag23(queen + frame23("APIC", picture(9000))).substr(0, 6000));
    file("line\nbreak.mp3", tag23(queen));
    file("queen.mp3\nnotes", tag23(queen));
    file("cover.jpg", tag23(queen));
    file("notes.txt", "");
    tree.link(at + "/links/good.mp3", "../v23.mp3");
    tree.link(at + "/links/dangling.mp3", "nowhere.mp3");
    tree.link(at + "/links/loop.mp3", "loop.mp3");
    // Leads back to the folder that holds links/, so following it would go round in a circle.
    tree.link(at + "/links/folder.mp3", "..");
    tree.link(at + "/links/null.mp3", "/dev/null");
    tree.link(at + "/links/zero.mp3", "/dev/zero");
    tree.link(at + "/links/unreadable-memory.mp3", "/proc/self/mem");  // opens; reads fail
    fs::create_hard_link(tree.path(at + "/v24.mp3"), tree.path(at + "/links/hard.mp3"));
    ::mkfifo(tree.path(at + "/pipe.mp3").c_str(), 0644);
    file("no-permission.mp3", tag23(queen));  // unreadable, unless the tests run as root
    ::chmod(tree.path(at + "/no-permission.mp3").c_str(), 0);
}

}  // namespace

void makeEveryKindOfFile(const TempTree& tree, const std::string& folder) {
    library(tree, folder);
    library(tree, folder + "/again/deeper");
    // More selected files in one folder than are fetched ahead, between files that are not.
    for (int i = 0; i < 300; ++i) {
        const std::string name = folder + "/many/" + std::to_string(i);
        // The periods 3, 7 and 5 share no factor, so each mix of artist, tag kind and text file
        // beside it occurs within 105 files.
        const std::string artist = i % 3 == 0 ? "Queen" : "Other";
        if (i % 7 == 0)
            tree.file(name + ".mp3", audio() + tag1("", artist, "", "", 13));
        else
            tree.file(name + ".mp3", tag23(frame23("TPE1", textData(0, artist))) + audio());
        if (i % 5 == 0) tree.file(name + ".txt", "");
    }
}

void dropCachedPages(const TempTree& tree, const std::string& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(tree.path(folder))) {
        std::error_code error;
        // A link is skipped because is_regular_file would answer for its target. A pipe is skipped
        // because opening it for reading would wait for a writer.
        if (entry.is_symlink(error) || !entry.is_regular_file(error)) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        // A file that may not be read is passed over. For the others, the data is synced first,
        // since the advice does not drop pages still waiting to be written; a length of 0 means up
        // to the end of the file.
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

}  // namespace tunewright::test
