// libFuzzer target for the tag reader: every input is read twice, once as an in-memory stream
// and once as a file, and both readings must agree. Crashes, sanitizer reports, leaks, slow
// inputs and memory use past the run's limit are libFuzzer's findings; a disagreement between
// the two readings is one too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "id3/Reader.h"

namespace {

const char* const kLabels[] = {"album", "performer", "title", "track", "year", "genre", "comment"};

void describeValue(const std::optional<id3::TagValue>& value, std::string& out) {
    if (!value) {
        out += "-";
        return;
    }
    std::u32string scratch;
    const auto add = [&](const id3::TagString& s) {
        for (char32_t c : id3::codePoints(s, scratch)) out += std::to_string(c) + ",";
        out += ";";
    };
    if (const auto* list = std::get_if<id3::TagList>(&*value)) {
        out += "[";
        for (const auto& s : *list) add(s);
        out += "]";
    } else if (const auto* text = std::get_if<id3::Text>(&*value)) {
        out += "T";
        add(*text);
    } else {
        out += "B";
        add(std::get<id3::Bytes>(*value));
    }
}

// Everything the reader found, or its error, as one string to compare.
std::string describe(const id3::Reader& reader) {
    std::string out;
    if (const auto& h = reader.header()) {
        out += std::to_string(h->majorVersion) + "." + std::to_string(h->revision) + " " +
               std::to_string(h->size) + " ";
    }
    for (const id3::Frame& f : reader.allFrames()) {
        out += f.id + ":" + std::to_string(f.size) + ":" + std::to_string(f.flags) + ":" +
               f.rawData + ":";
        describeValue(f.value, out);
        // A lookup by the frame's id finds the last frame with it.
        if (reader.getRawData(f.id) != reader.frame(f.id)->rawData) std::abort();
    }
    for (const char* label : kLabels) describeValue(reader.getValue(label), out);
    return out;
}

template <typename Read>
std::string outcome(Read read) {
    try {
        return describe(read());
    } catch (const id3::Id3Error& e) {
        return std::string("Id3Error ") + e.what();
    } catch (const id3::InflateError& e) {
        return std::string("InflateError ") + e.what();
    } catch (const id3::DecodeError& e) {
        return std::string("DecodeError ") + e.what();
    }
    // FileAccessError, or anything else, escapes and is reported as a crash.
}

// A file holding the input, in memory, reachable by a path.
class MemoryFile {
  public:
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : fd_(::memfd_create("tag", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { ::close(fd_); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string fromStream = outcome([&] {
        std::istringstream stream(bytes);
        return id3::Reader(stream);
    });
    const MemoryFile file(data, size);
    const std::string fromFile = outcome([&] { return id3::Reader(file.path()); });
    if (fromStream != fromFile) {
        std::fprintf(stderr,
                     "stream and file readings differ:\n  stream: %.300s\n  file:   %.300s\n",
                     fromStream.c_str(), fromFile.c_str());
        std::abort();
    }
    return 0;
}
