/*
 * Creates a uniquely named directory or file in the system's temporary folder and removes it in
 * the destructor. TempDir resolves relative names against root_ and makes missing parent
 * directories first, so a test can add files in any order. Failing to create or write throws,
 * while failing to clean up is ignored.
 */
#include "TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tunewright::test {
namespace {

// A short name: GUI tests show such paths in the status line.
std::string scratchPattern() {
    // mkdtemp and mkstemp need the six closing X's and overwrite them in place with the unique
    // part, so the caller's string then holds the real name.
    return (fs::temp_directory_path() / "tw-XXXXXX").string();
}

void writeFile(const fs::path& where, std::string_view bytes) {
    std::ofstream out(where, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This one check covers opening, writing and flushing: an earlier failure stays set in the
    // stream, and the flush brings out errors of bytes still buffered.
    if (!out.flush()) throw std::runtime_error("cannot write " + where.string());
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = scratchPattern();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
    root_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code reports failure without throwing, which would end the
    // program from a destructor. Symbolic links are removed themselves, not what they point to.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempDir::path(std::string_view relative) const {
    return root_ + "/" + std::string(relative);
}

void TempDir::file(std::string_view relative, std::string_view bytes) const {
    const fs::path where = path(relative);
    fs::create_directories(where.parent_path());
    writeFile(where, bytes);
}

void TempDir::directory(std::string_view relative) const {
    fs::create_directories(path(relative));
}

void TempDir::link(std::string_view relative, std::string_view target) const {
    const fs::path where = path(relative);
    fs::create_directories(where.parent_path());
    // The target need not exist, and a relative one is resolved from the link's own directory, not
    // from root().
    fs::create_symlink(fs::path(std::string(target)), where);
}

TempFile::TempFile(std::string_view bytes) {
    std::string name = scratchPattern();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot create " + name);
    ::close(fd);
    path_ = name;
    // mkstemp has already created the file empty; this opens it again by name to fill it.
    writeFile(path_, bytes);
}

TempFile::~TempFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tunewright::test
