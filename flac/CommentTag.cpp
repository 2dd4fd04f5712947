/*
 * Turns a parsed Vorbis comment into tag values that can be looked up by ID3-style labels. The
 * table kCommentFields serves both directions: the constructor keeps only the names it lists, and
 * findValue translates the label through it before searching what was kept.
 */
#include "CommentTag.h"

#include <optional>
#include <variant>

#include "Utf8.h"

namespace flac {
namespace {

// Adds a string to a value: the first makes a text, the next ones turn it into a list.
void addString(std::optional<id3::TagValue>& value, std::u32string text) {
    if (!value) {
        value = id3::Text{std::move(text)};
        return;
    }
    // "Rock" then "Pop": the text "Rock" is first wrapped in a list, so the get below finds one; a
    // third string is just appended.
    if (auto* single = std::get_if<id3::Text>(&*value)) value = id3::TagList{std::move(*single)};
    std::get<id3::TagList>(*value).push_back(id3::Text{std::move(text)});
}

}  // namespace

CommentTag::CommentTag(const VorbisComment& comment) {
    for (const FieldName& field : kCommentFields) {
        std::optional<id3::TagValue> value;
        for (const auto& [name, text] : comment.fields)
            if (name == field.comment && !text.empty())
                addString(value, base::decodeUtf8Replacing(text));
        if (value) values_.emplace_back(field.comment, std::move(*value));
    }
}

const id3::TagValue* CommentTag::findValue(std::string_view id) const {
    for (const FieldName& field : kCommentFields) {
        if (field.asked != id) continue;
        for (const auto& [name, value] : values_)
            if (name == field.comment) return &value;
        return nullptr;
    }
    return nullptr;
}

}  // namespace flac
