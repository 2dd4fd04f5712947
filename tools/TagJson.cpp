#include "tools/TagJson.h"

#include <string_view>

#include "id3/Labels.h"

namespace tagdump {
namespace {

// Code points as UTF-8. The reader never yields surrogates or values past U+10FFFF; should one
// appear all the same, it is written as U+FFFD so that the line stays valid JSON.
std::string utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        out += kDigits[v >> 4];
        out += kDigits[v & 0xF];
    }
    return out;
}

Json stringJson(const id3::TagString& s) {
    if (const auto* text = std::get_if<id3::Text>(&s)) return {{"text", utf8(text->codePoints)}};
    return {{"bytes", hex(std::get<id3::Bytes>(s).bytes)}};
}

}  // namespace

Json valueJson(const std::optional<id3::TagValue>& value) {
    if (!value) return nullptr;
    if (const auto* list = std::get_if<id3::TagList>(&*value)) {
        Json items = Json::array();
        for (const id3::TagString& s : *list) items.push_back(stringJson(s));
        return {{"list", std::move(items)}};
    }
    if (const auto* text = std::get_if<id3::Text>(&*value)) return stringJson(*text);
    return stringJson(std::get<id3::Bytes>(*value));
}

Json readerJson(const std::filesystem::path& path, const id3::Reader& reader) {
    Json json;
    json["path"] = path.string();
    const auto& header = reader.header();
    json["version"] = header ? Json::array({header->majorVersion, header->revision}) : Json();
    Json frames = Json::array();
    for (const id3::Frame& frame : reader.allFrames()) {
        Json entry;
        entry["id"] = frame.id;
        entry["value"] = valueJson(frame.value);
        entry["raw_len"] = frame.rawData.size();
        frames.push_back(std::move(entry));
    }
    json["frames"] = std::move(frames);
    Json labels;
    for (const id3::LabelMapping& mapping : id3::_simpleDataMapping)
        labels[std::string(mapping.label)] = valueJson(reader.getValue(mapping.label));
    json["labels"] = std::move(labels);
    return json;
}

Json errorJson(const std::filesystem::path& path, const id3::Error& error) {
    Json json;
    json["path"] = path.string();
    json["error"] = {{"kind", error.kind()}, {"message", error.what()}, {"offset", error.offset()}};
    return json;
}

Json fileJson(const std::filesystem::path& path) {
    try {
        const id3::Reader reader(path);
        return readerJson(path, reader);
    } catch (const id3::Error& error) {
        return errorJson(path, error);
    }
}

}  // namespace tagdump
