// The check that a toolkit warning fails the test during which a window caused it.
#include <glib.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kMessage = "printed by the warning check's own test";

// The failures reported while `domain` logs one message at `level`.
std::vector<std::string> failuresFromMessage(const char* domain, GLogLevelFlags level) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        g_log(domain, level, "%s", kMessage);
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i) {
        failures.push_back(results.GetTestPartResult(i).message());
    }
    return failures;
}

TEST(ToolkitWarnings, WarningsAndCriticalsOfTheToolkitFailTheTest) {
    struct Case {
        const char* domain;
        GLogLevelFlags level;
        const char* failure;  // how the failure names the message, or null for none
    };
    const Case cases[] = {
        {"Gtk", G_LOG_LEVEL_WARNING, "Gtk-WARNING: "},
        {"Gtk", G_LOG_LEVEL_CRITICAL, "Gtk-CRITICAL: "},
        {"Gdk", G_LOG_LEVEL_WARNING, "Gdk-WARNING: "},
        {"GLib-GObject", G_LOG_LEVEL_CRITICAL, "GLib-GObject-CRITICAL: "},
        // Notes of the toolkit, and warnings about the machine's set-up, fail nothing.
        {"Gtk", G_LOG_LEVEL_MESSAGE, nullptr},
        {"Gtk", G_LOG_LEVEL_INFO, nullptr},
        {"dbind", G_LOG_LEVEL_WARNING, nullptr},
        {"GLib-GIO", G_LOG_LEVEL_WARNING, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> failures = failuresFromMessage(c.domain, c.level);
        const std::string what = std::string(c.domain) + " at level " + std::to_string(c.level);
        if (!c.failure) {
            EXPECT_EQ(failures, std::vector<std::string>{}) << what;
            continue;
        }
        EXPECT_EQ(failures.size(), 1u) << what;
        if (failures.size() == 1) {
            EXPECT_TRUE(failures[0].ends_with(std::string("\n") + c.failure + kMessage))
                << what << ": " << failures[0];
        }
    }
}

}  // namespace
