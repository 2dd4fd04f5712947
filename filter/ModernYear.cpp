/*
 * Finds the value a year is taken from and cuts it down to its leading four digits. The cut works
 * alike on text, bytes and lists, and the result keeps the kind of the value it came from.
 */
#include "ModernYear.h"

#include <variant>

#include "Labels.h"

namespace tunewright {
namespace {

constexpr std::size_t kYearDigits = 4;

// "2003-05-01" becomes "2003", while "99" and "May 1999" come back whole.
template <typename String>
String firstDigits(const String& s) {
    if (s.size() < kYearDigits) return s;
    for (std::size_t i = 0; i < kYearDigits; ++i)
        if (s[i] < '0' || s[i] > '9') return s;
    return s.substr(0, kYearDigits);
}

id3::TagString yearOf(const id3::TagString& s) {
    if (const auto* text = std::get_if<id3::Text>(&s))
        return id3::Text{firstDigits(text->codePoints)};
    return id3::Bytes{firstDigits(std::get<id3::Bytes>(s).bytes)};
}

}  // namespace

const id3::TagValue* recordingDate(const id3::TagLookup& tag) {
    for (std::string_view id : id3::kRecordingDateIds) {
        const id3::TagValue* date = tag.findValue(id);
        if (date && !id3::isEmpty(*date)) return date;
    }
    return nullptr;
}

// A "year" value that is found wins even if it is empty, whereas recordingDate passes over empty
// dates.
const id3::TagValue* yearSource(const id3::TagLookup& tag) {
    if (const id3::TagValue* year = tag.findValue("year")) return year;
    return recordingDate(tag);
}

// A list keeps its length and order, as each string is cut on its own.
void firstFourDigits(const id3::TagValue& value, id3::TagValue& year) {
    if (const auto* list = std::get_if<id3::TagList>(&value)) {
        id3::TagList years;
        years.reserve(list->size());
        for (const id3::TagString& s : *list) years.push_back(yearOf(s));
        year = std::move(years);
    } else if (const auto* text = std::get_if<id3::Text>(&value)) {
        year = id3::Text{firstDigits(text->codePoints)};
    } else {
        year = id3::Bytes{firstDigits(std::get<id3::Bytes>(value).bytes)};
    }
}

}  // namespace tunewright
