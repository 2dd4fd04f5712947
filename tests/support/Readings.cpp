/*
 * Flattens the result of reading a tag, whether a reader or an id3::Error, into one string.
 * outcomeOf() runs the read and describes whichever came out; the reader's description walks the
 * header, the frames and the labels, and hands each value to the overload for values. Text is
 * written as code point numbers and raw data as hex, so unprintable bytes still show in a
 * comparison.
 */
#include "Readings.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "Labels.h"

namespace tunewright::test {
namespace {

std::string hex(std::string_view data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : data) {
        // Plain char may be signed, and a byte such as 0xE9 would then give a negative index; as
        // unsigned it gives 'e' and '9'.
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

// "Ab" becomes "65,98,;". The closing semicolon keeps a list of one empty string, "[;]", apart
// from an empty list, "[]".
void describeString(const id3::TagString& s, std::string& out) {
    std::u32string scratch;
    for (const char32_t c : id3::codePoints(s, scratch)) out += std::to_string(c) + ",";
    out += ";";
}

// The error's class without its namespace: "Id3Error", "DecodeError", ...
std::string className(const id3::Error& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 ? demangled.get() : mangled;
    // Without a colon rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    return name.substr(name.rfind(':') + 1);
}

}  // namespace

id3::Reader readStream(const std::string& data, id3::FrameData frameData) {
    std::istringstream stream(data);
    return id3::Reader(stream, frameData);
}

std::string errorOf(const std::string& data, id3::FrameData frameData) {
    try {
        readStream(data, frameData);
    } catch (const id3::Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::string describe(const std::optional<id3::TagValue>& value) {
    if (!value) return "-";
    std::string out;
    if (const auto* list = std::get_if<id3::TagList>(&*value)) {
        out += "[";
        for (const id3::TagString& s : *list) describeString(s, out);
        out += "]";
    } else if (const auto* text = std::get_if<id3::Text>(&*value)) {
        // The letter T or B keeps decoded text and raw bytes with equal code points apart: "T81,;"
        // against "B81,;". Strings inside a list carry no such letter.
        out += "T";
        describeString(*text, out);
    } else {
        out += "B";
        describeString(std::get<id3::Bytes>(*value), out);
    }
    return out;
}

std::string describe(const id3::Reader& reader) {
    std::string out;
    if (const auto& h = reader.header()) {
        out += std::to_string(h->majorVersion) + "." + std::to_string(h->revision) + " " +
               std::to_string(h->size) + " ";
    } else {
        out += "no tag ";
    }
    for (const id3::Frame& f : reader.allFrames()) {
        out += f.id + ":" + std::to_string(f.size) + ":" + std::to_string(f.flags) + ":" +
               hex(f.rawData) + ":" + describe(f.value) + " ";
    }
    for (const id3::LabelMapping& mapping : id3::_simpleDataMapping)
        out += std::string(mapping.label) + "=" + describe(reader.getValue(mapping.label)) + " ";
    return out;
}

std::string describe(const id3::Error& error) {
    return className(error) + "@" + std::to_string(error.offset()) + ": " + error.what();
}

// Exceptions other than id3::Error pass through to the test.
std::string outcomeOf(const std::function<id3::Reader()>& read) {
    try {
        return describe(read());
    } catch (const id3::Error& e) {
        return describe(e);
    }
}

}  // namespace tunewright::test
