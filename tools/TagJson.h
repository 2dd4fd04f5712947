// The JSON form of what the tag reader found in one file, as tagdump prints it: written to the
// output piece by piece, a frame at a time, never built whole in memory.
#pragma once

#include <filesystem>
#include <ostream>

#include "Errors.h"
#include "Reader.h"

namespace tagdump {

// null, {"text": S}, {"bytes": "<lower-case hex>", "latin1": S} or {"list": [...]}; S is UTF-8,
// and "latin1" the bytes read as ISO-8859-1.
void writeValue(std::ostream& out, const id3::TagValue* value);

// {"path": P, "version": [major, revision] or null, "frames": [...], "labels": {...},
//  "genre_as_tested": [...]}, each frame as {"id": I, "value": V, "raw_len": N}; the last holds
// the genre names the tag filter tests.
void writeReader(std::ostream& out, const std::filesystem::path& path, const id3::Reader& reader);

// {"path": P, "error": {"kind": K, "message": M, "offset": N}} for an id3::Error, N being the
// byte offset where reading stopped.
void writeError(std::ostream& out, const std::filesystem::path& path, const id3::Error& error);

// Reads the file and writes one of the two forms above (without a line end).
void writeFile(std::ostream& out, const std::filesystem::path& path);

}  // namespace tagdump
