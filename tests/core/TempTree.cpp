/*
 * Makes a scratch directory under the system's temporary directory and fills it with the files,
 * directories and links a test asks for. The creating calls turn a relative name into a full one
 * through path() and make missing parent directories first, so a test can create entries in any
 * order.
 */
#include "TempTree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace tunewright::test {

TempTree::TempTree() {
    std::string pattern = (fs::temp_directory_path() / "tunewright-core-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so root_ can be set only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

TempTree::~TempTree() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

std::string TempTree::path(std::string_view relative) const {
    return root_ + "/" + std::string(relative);
}

void TempTree::file(std::string_view relative) const {
    file(relative, "");
}

void TempTree::file(std::string_view relative, std::string_view bytes) const {
    const fs::path where = path(relative);
    fs::create_directories(where.parent_path());
    std::ofstream out(where, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, because the stream stays failed through the write.
    if (!out) throw std::runtime_error("cannot create " + where.string());
}

void TempTree::directory(std::string_view relative) const {
    fs::create_directories(path(relative));
}

void TempTree::link(std::string_view relative, std::string_view target) const {
    const fs::path where = path(relative);
    fs::create_directories(where.parent_path());
    fs::create_symlink(fs::path(std::string(target)), where);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tunewright::test
