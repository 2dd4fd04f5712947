// What the tag reader made of some data, as one string that tests compare: the same data read
// two ways must give the same description.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Errors.h"
#include "Reader.h"

namespace tunewright::test {

// Reads `data` through a stream.
id3::Reader readStream(const std::string& data, id3::FrameData frameData = id3::FrameData::All);
// The message of the error that reading `data` through a stream throws, or "(no error)".
std::string errorOf(const std::string& data, id3::FrameData frameData = id3::FrameData::All);

// "-" for no value; a text, byte string or list as its code points.
std::string describe(const std::optional<id3::TagValue>& value);
// The header, every frame (id, size, flags, data in hex, value) and the value of every label.
std::string describe(const id3::Reader& reader);
// The error's class, offset and message: "Id3Error@10: Unsupported major version: 5".
std::string describe(const id3::Error& error);
// describe() of the reader that `read` gives, or of the id3::Error it throws.
std::string outcomeOf(const std::function<id3::Reader()>& read);

}  // namespace tunewright::test
