// A reader asked only for values (FrameData::ValuesOnly) against a full reader of the same data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Reader.h"

namespace tunewright::test {

// A reader, or the description of the error that reading ended with.
struct Outcome {
    std::optional<id3::Reader> reader;
    std::string error;
};

Outcome readPath(const std::filesystem::path& path, id3::FrameData data);
Outcome readBytes(const std::string& bytes, id3::FrameData data);

// The same error, or the same header and the same answers to the filter's labels; the lean reader
// keeps only the last frame of each id those labels try, with the same value and no data.
// Reports through GoogleTest.
void expectSameAnswers(const Outcome& full, const Outcome& lean);

}  // namespace tunewright::test
