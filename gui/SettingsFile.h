// What the main window keeps from one start to the next: its folders, its output file and the
// ten values of the tag tests, in "settings.ini" in the user's settings folder.
#pragma once

#include <wx/string.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "PlaylistChoices.h"
#include "SearchValues.h"

struct RememberedSettings {
    wxString directories;
    std::optional<wxString> output;  // absent until a path was typed or chosen
    SearchValues search;
    PlaylistChoices playlist;

    bool operator==(const RememberedSettings&) const = default;
};

// The settings file could not be read or written: "Cannot read <path>: <reason>".
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The folder for the settings: "$XDG_CONFIG_HOME/tunewright", or "$HOME/.config/tunewright"
// where XDG_CONFIG_HOME is unset, empty or not an absolute path (as the XDG base directory rules
// say); absent where HOME does not give an absolute path either. Takes the two variables' values
// (null where unset).
std::optional<std::string> settingsFolder(const char* xdgConfigHome, const char* home);

class SettingsFile {
  public:
    // The settings in `folder` (see settingsFolder).
    explicit SettingsFile(std::string folder) : folder_(std::move(folder)) {}

    std::string path() const { return folder_ + "/" + kFileName; }

    // The settings as saved; the defaults where there is no file. Throws SettingsError where
    // there is one that cannot be read, or that is not a settings file this program wrote.
    RememberedSettings load() const;
    // Replaces the file in one step (a new file renamed over the old), creating the folder,
    // readable by the user alone, where it is missing. Throws SettingsError.
    void save(const RememberedSettings& settings) const;

    static constexpr const char* kFileName = "settings.ini";

  private:
    std::string folder_;
};
