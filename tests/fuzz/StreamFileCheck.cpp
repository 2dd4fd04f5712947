#include "StreamFileCheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <set>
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

// Distinct ids whose lookup is checked: each lookup walks the frames, so checking every id of
// a tag of 50,000 frames would take minutes.
constexpr std::size_t kIdsChecked = 64;

// A lookup by a frame's id finds the last frame with it.
std::string lookupProblem(const id3::Reader& reader) {
    std::set<std::string_view> seen;
    const auto& frames = reader.allFrames();
    for (auto f = frames.rbegin(); f != frames.rend() && seen.size() < kIdsChecked; ++f) {
        if (!seen.insert(f->id).second) continue;  // not the last frame with its id
        if (reader.getRawData(f->id) != f->rawData || reader.frame(f->id) != &*f)
            return "lookup of \"" + f->id + "\" does not find the last frame with the id";
    }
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
