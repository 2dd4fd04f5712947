/*
 * Collects lines in memory and hands them to file_ in large writes; the last ones reach it only
 * through commit().
 */
#include "PlaylistWriter.h"

#include <cstring>

namespace tunewright {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

PlaylistWriter::PlaylistWriter(const PlaylistTarget& target, TemporaryFile::Kind temporaries)
    : file_(target, temporaries), buffer_(kBufferSize) {}

void PlaylistWriter::writeLine(std::string_view path) {
    if (buffered_ + path.size() + 1 > buffer_.size()) {
        flush();
        // The flush left buffered_ at 0, so a path of 70000 bytes needs just 70001.
        if (path.size() + 1 > buffer_.size()) buffer_.resize(path.size() + 1);
    }
    std::memcpy(buffer_.data() + buffered_, path.data(), path.size());
    buffered_ += path.size();
    buffer_[buffered_++] = '\n';
}

void PlaylistWriter::commit() {
    flush();
    file_.commit();
}

void PlaylistWriter::flush() {
    if (buffered_ == 0) return;
    file_.write(std::string_view(buffer_.data(), buffered_));
    // Skipped when write() throws, so the bytes still count as buffered.
    buffered_ = 0;
}

}  // namespace tunewright
