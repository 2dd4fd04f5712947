/*
 * Puts a writer function into GLib's structured logging: it picks the domain and the text out of a
 * message's fields, adds a googletest failure when a listed domain logs a warning or critical, and
 * then hands the message on to GLib's default writer.
 */
#include "ToolkitWarnings.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

// The toolkit's own log domains. Others (accessibility bus, input methods, GIO modules) report
// the machine's set-up, not the program's windows.
constexpr std::string_view kToolkitDomains[] = {"Gtk", "Gdk", "GLib-GObject"};

std::string_view textOf(const GLogField& field) {
    const auto* text = static_cast<const char*>(field.value);
    // GLib marks a zero-terminated string by a length of -1; any other length counts bytes that
    // need no terminator.
    return field.length < 0 ? std::string_view(text)
                            : std::string_view(text, static_cast<std::size_t>(field.length));
}

std::string_view fieldNamed(const GLogField* fields, gsize count, std::string_view key) {
    for (gsize i = 0; i < count; ++i) {
        if (key == fields[i].key) return textOf(fields[i]);
    }
    // A message without a domain gives an empty view here, which equals no listed domain and so
    // fails nothing.
    return {};
}

GLogWriterOutput failOnToolkitWarning(GLogLevelFlags level, const GLogField* fields, gsize count,
                                      gpointer) {
    // The level is a set of bits that may carry flags such as "fatal" too, so each bit is masked
    // out rather than compared.
    const bool critical = (level & G_LOG_LEVEL_CRITICAL) != 0;
    const bool warning = (level & G_LOG_LEVEL_WARNING) != 0;
    const std::string_view domain = fieldNamed(fields, count, "GLIB_DOMAIN");
    const bool toolkit = std::find(std::begin(kToolkitDomains), std::end(kToolkitDomains),
                                   domain) != std::end(kToolkitDomains);
    if ((critical || warning) && toolkit) {
        ADD_FAILURE() << domain << (critical ? "-CRITICAL: " : "-WARNING: ")
                      << fieldNamed(fields, count, "MESSAGE");
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void failTestsOnToolkitWarnings() {
    g_log_set_writer_func(failOnToolkitWarning, nullptr, nullptr);
}
