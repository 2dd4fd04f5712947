// Start-up: the main window and its icon.
#pragma once

#include <optional>

#include "AppIcon.h"
#include "SettingsFile.h"

class MyMiniFrame;

// Builds and shows the main window, then gives it the icon of the first of `icons` that has
// one: the working directory's ICO, else the installed one, else the icon theme's (or no icon,
// silently, when none has). Given `settings`, the window starts with what they hold and keeps
// them; a settings file that cannot be read is named in the status line and replaced.
MyMiniFrame* openMainWindow(const IconSources& icons = programIconSources(),
                            std::optional<SettingsFile> settings = std::nullopt);

// The user's settings file (see settingsFolder); absent where the environment names no folder.
std::optional<SettingsFile> userSettings();
