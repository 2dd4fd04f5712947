#include "Startup.h"

#include <wx/statusbr.h>

#include <cstdlib>

#include "MyMiniFrame.h"
#include "WxUtf8.h"

namespace {

// Puts the saved settings into the window. A file that cannot be read is replaced by the window's
// settings at once, so that the next start does not name it again.
void restoreSettings(MyMiniFrame& frame, const SettingsFile& settings) {
    try {
        frame.restore(settings.load());
    } catch (const SettingsError& e) {
        std::string status = std::string(e.what()) + "; the settings start afresh";
        try {
            settings.save(frame.remembered());
        } catch (const SettingsError& again) {
            status = std::string(e.what()) + "; " + again.what();
        }
        frame.GetStatusBar()->SetStatusText(fromUtf8(status));
    }
}

}  // namespace

MyMiniFrame* openMainWindow(const IconSources& icons, std::optional<SettingsFile> settings) {
    auto* frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
    const wxIconBundle bundle = findWindowIcons(icons);
    if (!bundle.IsEmpty()) {
        frame->SetIcons(bundle);
    }
    if (settings) {
        restoreSettings(*frame, *settings);
        frame->keepSettingsIn(std::move(*settings));
    }
    return frame;
}

std::optional<SettingsFile> userSettings() {
    const std::optional<std::string> folder =
        settingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!folder) return std::nullopt;
    return SettingsFile(*folder);
}
