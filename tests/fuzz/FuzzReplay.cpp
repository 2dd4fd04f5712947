// fuzz_replay TARGET FOLDER...: runs a fuzz target's check on every file of the folders (its
// seeds and the inputs the fuzzer once found), so that they are tested in every build,
// sanitizers included. TARGET is "id3" (the tag reader), "mpeg" (the audio's length) or "flac"
// (FLAC's metadata and the Vorbis comment).
// Exit status 0 when every input passes, 1 when one fails or there is none, 2 for a usage error.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "AudioLengthCheck.h"
#include "FlacCheck.h"
#include "StreamFileCheck.h"

namespace {

struct FuzzTarget {
    std::string_view name;
    std::string (*check)(std::string_view input);
};

constexpr FuzzTarget kTargets[] = {
    {"id3", tunewright::test::checkStreamAgainstFile},
    {"mpeg", tunewright::test::checkAudioLength},
    {"flac", tunewright::test::checkFlac},
};

const FuzzTarget* targetNamed(std::string_view name) {
    for (const FuzzTarget& target : kTargets)
        if (target.name == name) return &target;
    return nullptr;
}

std::vector<std::filesystem::path> inputsIn(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i)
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
    const FuzzTarget* target = argc > 1 ? targetNamed(argv[1]) : nullptr;
    if (!target) {
        std::cerr << "usage: fuzz_replay id3|mpeg|flac FOLDER...\n";
        return 2;
    }
    const std::vector<std::filesystem::path> inputs = inputsIn(argc, argv);
    int failed = 0;
    for (const auto& path : inputs) {
        const std::string problem = target->check(contentOf(path));
        if (!problem.empty()) {
            std::cout << "FAILED " << path.string() << ": " << problem << "\n";
            ++failed;
        }
    }
    std::cout << inputs.size() << " inputs replayed, " << failed << " failed\n";
    return inputs.empty() || failed > 0 ? 1 : 0;
}
