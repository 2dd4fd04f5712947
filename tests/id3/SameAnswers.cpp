#include "SameAnswers.h"

#include <gtest/gtest.h>

#include "Readings.h"
#include "id3/Interpret.h"
#include "id3/Labels.h"

namespace tunewright::test {
namespace {

template <typename Read>
Outcome outcome(Read read) {
    try {
        return {read(), ""};
    } catch (const id3::Error& e) {
        return {std::nullopt, describe(e)};
    }
}

}  // namespace

Outcome readPath(const std::filesystem::path& path, id3::FrameData data) {
    return outcome([&] { return id3::Reader(path, data); });
}

Outcome readBytes(const std::string& bytes, id3::FrameData data) {
    return outcome([&] { return readStream(bytes, data); });
}

void expectSameAnswers(const Outcome& full, const Outcome& lean) {
    ASSERT_EQ(lean.error, full.error);
    if (!full.reader) return;
    const id3::Reader& a = *full.reader;
    const id3::Reader& b = *lean.reader;
    ASSERT_EQ(a.header().has_value(), b.header().has_value());
    if (a.header()) {
        EXPECT_EQ(b.header()->majorVersion, a.header()->majorVersion);
        EXPECT_EQ(b.header()->size, a.header()->size);
        EXPECT_EQ(b.header()->flags, a.header()->flags);
    }
    ASSERT_EQ(b.allFrames().size(), a.allFrames().size());
    for (std::size_t i = 0; i < a.allFrames().size(); ++i) {
        const id3::Frame& fa = a.allFrames()[i];
        const id3::Frame& fb = b.allFrames()[i];
        SCOPED_TRACE("frame " + std::to_string(i) + " " + fa.id);
        EXPECT_EQ(fb.id, fa.id);
        EXPECT_EQ(fb.size, fa.size);
        EXPECT_EQ(fb.flags, fa.flags);
        EXPECT_EQ(fb.value, fa.value);
        if (fb.rawData != fa.rawData) {
            EXPECT_TRUE(fb.rawData.empty() && !id3::_isInterpreted(fa)) << "data differs";
        }
    }
    for (const id3::LabelMapping& mapping : id3::_simpleDataMapping)
        EXPECT_EQ(b.getValue(mapping.label), a.getValue(mapping.label)) << mapping.label;
}

}  // namespace tunewright::test
