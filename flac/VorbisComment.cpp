/*
 * Parses a Vorbis comment held in memory into its vendor string and name-value pairs. A cursor
 * moves through the bytes, alternating between a length and the string it announces, and checks
 * each step against what is left before touching it. The first thing that does not fit throws, so
 * no partial comment is returned.
 */
#include "VorbisComment.h"

#include "FormatError.h"

namespace flac {
namespace {

constexpr std::size_t kLengthBytes = 4;

// Reads the fields of a comment in order, each checked against what is left.
class CommentCursor {
  public:
    CommentCursor(std::string_view bytes, std::uint64_t offset) : bytes_(bytes), offset_(offset) {}

    // Least significant byte first: 10 01 00 00 (hex) is 16 + 256 = 272.
    std::uint32_t length(const char* what) {
        need(kLengthBytes, what);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < kLengthBytes; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += kLengthBytes;
        return value;
    }

    // The result is a view into the caller's bytes; the parser copies what it keeps.
    std::string_view string(std::uint32_t length, const char* what) {
        need(length, what);
        const std::string_view s = bytes_.substr(at_, length);
        at_ += length;
        return s;
    }

    std::size_t left() const { return bytes_.size() - at_; }
    [[noreturn]] void fail(const std::string& what) const {
        throw FormatError(what, offset_ + at_);
    }

  private:
    // Comparing with what is left, not adding to at_, cannot overflow, and it keeps at_ within the
    // bytes so that left() never wraps.
    void need(std::size_t count, const char* what) const {
        if (count > left())
            fail(std::string("Vorbis comment: ") + what + " runs past the comment (" +
                 std::to_string(count) + " > " + std::to_string(left()) + ")");
    }

    std::string_view bytes_;
    std::uint64_t offset_;
    std::size_t at_ = 0;
};

// Upper case is what lookups by name compare with; bytes outside a to z stay as they are.
std::string upperAscii(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

VorbisComment parseVorbisComment(std::string_view bytes, std::uint64_t offset) {
    CommentCursor cursor(bytes, offset);
    VorbisComment comment;
    comment.vendor = cursor.string(cursor.length("vendor length"), "vendor string");
    const std::uint32_t count = cursor.length("comment count");
    // Each comment takes at least its length's four bytes: a count past that is not believed.
    if (count > cursor.left() / kLengthBytes)
        cursor.fail("Vorbis comment: " + std::to_string(count) + " comments cannot fit in " +
                    std::to_string(cursor.left()) + " bytes");
    // The check above bounds this reservation: with 40 bytes left, a count over 10 has already
    // thrown.
    comment.fields.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view field = cursor.string(cursor.length("comment length"), "comment");
        // The first '=' separates, so "TITLE=a=b" has the value "a=b"; "TITLE=" is kept with an
        // empty value.
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos)
            cursor.fail("Vorbis comment: comment " + std::to_string(i + 1) + " has no '='");
        comment.fields.emplace_back(upperAscii(field.substr(0, equals)),
                                    std::string(field.substr(equals + 1)));
    }
    return comment;
}

}  // namespace flac
