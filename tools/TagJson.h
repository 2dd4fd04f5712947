// The JSON form of what the tag reader found in one file, as tagdump prints it.
#pragma once

#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "id3/Reader.h"

namespace tagdump {

using Json = nlohmann::ordered_json;

// null, {"text": S}, {"bytes": "<lower-case hex>"} or {"list": [...]}.
Json valueJson(const std::optional<id3::TagValue>& value);

// {"path": P, "version": [major, revision] or null, "frames": [...], "labels": {...}}
Json readerJson(const std::filesystem::path& path, const id3::Reader& reader);

// {"path": P, "error": {"kind": K, "message": M, "offset": N}} for an id3::Error, N being the
// byte offset where reading stopped.
Json errorJson(const std::filesystem::path& path, const id3::Error& error);

// Reads the file and gives one of the two forms above.
Json fileJson(const std::filesystem::path& path);

}  // namespace tagdump
