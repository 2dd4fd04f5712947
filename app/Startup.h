// Start-up: the main window and its icon.
#pragma once

class MyMiniFrame;

// Builds and shows the main window, then gives it the icon read from the working directory
// (or no icon, silently, when that file is missing or unreadable).
MyMiniFrame* openMainWindow();
