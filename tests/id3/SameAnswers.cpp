/*
 * Turns a read into an Outcome, so that failed reads can be compared like successful ones, and
 * holds a lean reader against a full one. Errors are compared first, then headers, then frames and
 * answers label by label. A last pass over the lean reader's own frames catches those it should
 * have dropped.
 */
#include "SameAnswers.h"

#include <gtest/gtest.h>

#include "Labels.h"
#include "Readings.h"

namespace tunewright::test {
namespace {

template <typename Read>
Outcome outcome(Read read) {
    // Only id3::Error becomes a description; other exceptions pass through to the test.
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
    // The ASSERT on equal errors has to come before this: it stops a lean read that failed alone
    // from being dereferenced.
    const id3::Reader& b = *lean.reader;
    ASSERT_EQ(a.header().has_value(), b.header().has_value());
    if (a.header()) {
        EXPECT_EQ(b.header()->majorVersion, a.header()->majorVersion);
        EXPECT_EQ(b.header()->size, a.header()->size);
        EXPECT_EQ(b.header()->flags, a.header()->flags);
    }
    // Of each id the filter's labels try, the last frame, with its value but not its data.
    for (std::string_view label : id3::kFilterLabels) {
        for (std::string_view id : id3::labelIds(label)) {
            const id3::Frame* fa = a.frame(id);
            const id3::Frame* fb = b.frame(id);
            // Fatal, because fb is dereferenced below whenever fa is set.
            ASSERT_EQ(fb != nullptr, fa != nullptr) << id;
            if (!fa) continue;
            EXPECT_EQ(fb->size, fa->size) << id;
            EXPECT_EQ(fb->flags, fa->flags) << id;
            EXPECT_EQ(fb->value, fa->value) << id;
            EXPECT_EQ(fb->rawData, "") << id;
        }
        EXPECT_EQ(describe(b.getValue(label)), describe(a.getValue(label))) << label;
    }
    // And nothing else: one frame for each such id.
    for (const id3::Frame& f : b.allFrames()) {
        EXPECT_TRUE(id3::isFilterFrameId(f.id)) << f.id;
        // Addresses are compared, not contents: of two frames with one id, frame() can return only
        // one, so the other fails here.
        EXPECT_EQ(b.frame(f.id), &f) << f.id << " kept twice";
    }
}

}  // namespace tunewright::test
