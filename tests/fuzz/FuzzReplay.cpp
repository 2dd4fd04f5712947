// fuzz_replay FOLDER...: runs the fuzzer's check on every file of the folders (the seeds and the
// inputs the fuzzer once found), so that they are tested in every build, sanitizers included.
// Exit status 0 when every input passes, 1 when one fails or there is none.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "StreamFileCheck.h"

namespace {

std::vector<std::filesystem::path> inputsIn(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file() && entry.path().filename() != "README.md")
                inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::filesystem::path> inputs = inputsIn(argc, argv);
    int failed = 0;
    for (const auto& path : inputs) {
        const std::string problem = tunewright::test::checkStreamAgainstFile(contentOf(path));
        if (!problem.empty()) {
            std::cout << "FAILED " << path.string() << ": " << problem << "\n";
            ++failed;
        }
    }
    std::cout << inputs.size() << " inputs replayed, " << failed << " failed\n";
    return inputs.empty() || failed > 0 ? 1 : 0;
}
