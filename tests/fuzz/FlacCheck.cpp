#include "FlacCheck.h"

#include <fcntl.h>

#include <sstream>

#include "Errors.h"
#include "FlacTag.h"
#include "PrefetchedSource.h"
#include "StreamSource.h"
#include "TempDir.h"

namespace tunewright::test {
namespace {

void describeValue(std::ostringstream& out, const ::id3::TagValue& value) {
    std::vector<std::u32string_view> strings;
    std::vector<std::u32string> widened;
    ::id3::collectCodePoints(value, strings, widened);
    for (std::u32string_view s : strings) {
        out << '[';
        for (char32_t c : s) out << std::uint32_t(c) << ' ';
        out << ']';
    }
}

// The fields, the length and where the audio starts, or the error, as one text to compare.
std::string reading(::id3::ByteSource& source) {
    std::ostringstream out;
    try {
        const flac::FlacTag tag(source);
        for (const auto& [name, value] : tag.comment().values()) {
            out << name << '=';
            describeValue(out, value);
            out << ';';
        }
        out << " seconds " << (tag.seconds() ? *tag.seconds() : -1.0) << " audio at "
            << tag.audioStart();
    } catch (const ::id3::Error& e) {
        out << e.kind() << ": " << e.what() << " (" << e.offset() << ")";
    }
    return out.str();
}

}  // namespace

std::string checkFlac(std::string_view input) {
    std::istringstream stream{std::string(input)};
    ::id3::StreamSource fromStream(stream);
    const std::string inMemory = reading(fromStream);

    const TempFile file(input);
    base::FileDescriptor descriptor(::open(file.path().c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor) return "cannot open the input's file";
    const std::string_view prefix = input.substr(0, input.size() / 2);
    if (::lseek(descriptor.get(), static_cast<off_t>(prefix.size()), SEEK_SET) < 0)
        return "cannot seek in the input's file";
    ::id3::PrefetchedSource fetched(file.path().c_str(), std::move(descriptor), prefix, nullptr);
    const std::string fromFile = reading(fetched);
    if (inMemory != fromFile) return "stream: " + inMemory + "\nfetched ahead: " + fromFile;
    return "";
}

}  // namespace tunewright::test
