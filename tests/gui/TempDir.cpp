/*
 * Makes a uniquely named directory under the system's temporary folder, fills it with files for a
 * test and deletes the whole tree on destruction.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-XXXXXX");
    // mkdtemp replaces the X's in the buffer itself, so path_ can be taken from pattern only
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("Cannot create a temporary directory from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view relative) const {
    return (path_ / relative);
}

void TempDir::write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A buffered write may fail only when it is flushed, so the stream is checked after that.
    if (!out.flush()) {
        throw std::runtime_error("Cannot write " + file.string());
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "cannot open " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
