// Start-up: the main window and its icon.
#pragma once

#include "AppIcon.h"

class MyMiniFrame;

// Builds and shows the main window, then gives it the icon of the first of `icons` that has
// one: the working directory's ICO, else the installed one, else the icon theme's (or no icon,
// silently, when none has).
MyMiniFrame* openMainWindow(const IconSources& icons = programIconSources());
