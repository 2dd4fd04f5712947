#include "StreamFileCheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "Readings.h"

namespace tunewright::test {
namespace {

// A file holding the input, in memory, reachable by a path.
class MemoryFile {
  public:
    explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("tag", MFD_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("memfd_create failed");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                ::close(fd_);
                throw std::runtime_error("cannot write the memory file");
            }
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

// A lookup by a frame's id finds the last frame with it.
std::string lookupProblem(const id3::Reader& reader) {
    for (const id3::Frame& f : reader.allFrames())
        if (reader.getRawData(f.id) != reader.frame(f.id)->rawData)
            return "getRawData(\"" + f.id + "\") is not the data of the last frame with the id";
    return "";
}

template <typename Read>
std::string reading(Read read, std::string& problem) {
    try {
        const id3::Reader reader = read();
        problem = lookupProblem(reader);
        return describe(reader);
    } catch (const id3::Error& e) {
        return describe(e);
    }
}

}  // namespace

std::string checkStreamAgainstFile(std::string_view input) {
    std::string problem;
    const std::string fromStream = reading(
        [&] {
            std::istringstream stream{std::string(input)};
            return id3::Reader(stream);
        },
        problem);
    if (!problem.empty()) return "stream: " + problem;
    const MemoryFile file(input);
    const std::string fromFile = reading([&] { return id3::Reader(file.path()); }, problem);
    if (!problem.empty()) return "file: " + problem;
    if (fromStream != fromFile)
        return "stream and file readings differ:\n  stream: " + fromStream.substr(0, 300) +
               "\n  file:   " + fromFile.substr(0, 300);
    return "";
}

}  // namespace tunewright::test
