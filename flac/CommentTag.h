// A Vorbis comment's fields answered as the filter and the playlist's order ask an ID3 tag: one
// table maps the labels and frame ids they ask for onto the comment's names.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TagLookup.h"
#include "VorbisComment.h"

namespace flac {

struct FieldName {
    std::string_view asked;    // the label or ID3 frame id the run asks for
    std::string_view comment;  // the Vorbis comment's name
};

inline constexpr std::array<FieldName, 8> kCommentFields = {{
    {"album", "ALBUM"},
    {"performer", "ARTIST"},
    {"title", "TITLE"},
    {"year", "DATE"},
    {"genre", "GENRE"},
    {"track", "TRACKNUMBER"},
    {"TPOS", "DISCNUMBER"},
    {"TPE2", "ALBUMARTIST"},
}};

class CommentTag : public id3::TagLookup {
  public:
    CommentTag() = default;
    // Keeps the fields of kCommentFields that are not empty, decoded from UTF-8 (a bad byte
    // becomes U+FFFD). A name given several times ("GENRE=Rock", "GENRE=Pop") is a list, in
    // the order given; once, a text.
    explicit CommentTag(const VorbisComment& comment);

    // The value of a label or id of kCommentFields; nullptr when the comment has none.
    const id3::TagValue* findValue(std::string_view id) const override;

    // The values kept, by the comment's name, in the order of kCommentFields.
    const std::vector<std::pair<std::string_view, id3::TagValue>>& values() const {
        return values_;
    }

  private:
    std::vector<std::pair<std::string_view, id3::TagValue>> values_;
};

}  // namespace flac
