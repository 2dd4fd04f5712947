// The JSON form of what the tag reader found in one file, as tagdump prints it: written to the
// output piece by piece, a frame at a time, never built whole in memory.
#pragma once

#include <filesystem>
#include <ostream>

#include "Errors.h"
#include "FlacTag.h"
#include "GenreNames.h"
#include "Mp4Tag.h"
#include "OggTag.h"
#include "Reader.h"

namespace tagdump {

// null, {"text": S}, {"bytes": "<lower-case hex>", "latin1": S} or {"list": [...]}; S is UTF-8,
// and "latin1" the bytes read as ISO-8859-1.
void writeValue(std::ostream& out, const id3::TagValue* value);

// {"path": P, "version": [major, revision] or null, "frames": [...], "labels": {...},
//  "genre_as_tested": [...]}, each frame as {"id": I, "value": V, "raw_len": N}; the last holds
// the genre names the tag filter tests, a bare number named as `bare` says (--modern: as the
// reference it stands for). A path that is not UTF-8 is given as its bytes instead:
// "path_bytes": "<lower-case hex>", in both forms.
void writeReader(std::ostream& out, const std::filesystem::path& path, const id3::Reader& reader,
                 id3::BareNumbers bare = id3::BareNumbers::AsText);

// The same form for a FLAC file's Vorbis comment, named: {"path": P, "format": "FLAC",
// "version": null, "frames": [...], "labels": {...}, "genre_as_tested": [...], "seconds": S or
// null}, each frame a field the run reads as {"id": NAME, "value": V, "raw_len": null}; the
// genre names as --modern tests them.
void writeFlac(std::ostream& out, const std::filesystem::path& path, const flac::FlacTag& tag);
// The same form for any Vorbis comment, the format named as given ("FLAC", "Ogg Vorbis", "Opus",
// "Ogg FLAC").
void writeComment(std::ostream& out, const std::filesystem::path& path, std::string_view format,
                  const flac::CommentTag& tag, std::optional<double> seconds);

// {"path": P, "error": {"kind": K, "message": M, "offset": N}} for an id3::Error, N being the
// byte offset where reading stopped.
void writeError(std::ostream& out, const std::filesystem::path& path, const id3::Error& error);

// {"path": P, "error": {"kind": "memory", "message": "out of memory", "offset": null}} for a tag
// that could not be read for want of memory.
void writeMemoryError(std::ostream& out, const std::filesystem::path& path);

// Reads the file (the data of frames that give no value passed over, as FrameData::AllValues)
// and writes one of the forms above (without a line end). `modern` (--modern): a file named as
// FLAC, Ogg (.ogg, .oga, .opus) or MP4 (.m4a, .m4b) is read as such.
void writeFile(std::ostream& out, const std::filesystem::path& path, bool modern = false);
// Reads the file as FLAC and writes writeFlac's form or an error's.
void writeFlacFile(std::ostream& out, const std::filesystem::path& path);
// Reads the ID3 tag in a WAV or AIFF file's ID3 chunk and writes writeReader's form (that of
// a file without a tag when there is no such chunk), or an error's.
void writeChunkedFile(std::ostream& out, const std::filesystem::path& path);
// Reads the file as MP4 and writes the same form, "format": "MP4", its items by their box type.
void writeMp4File(std::ostream& out, const std::filesystem::path& path);
// Reads the file as Ogg (Vorbis, Opus or Ogg FLAC, its length too) and writes writeComment's form,
// naming the codec, or an error's.
void writeOggFile(std::ostream& out, const std::filesystem::path& path);

}  // namespace tagdump
