// The tag tests of a command line, shared by tunewright-cli and playlist_bench: for each field
// FIELD (album, artist, title, year, genre), --FIELD PATTERNS tests it with "Equals" and
// --not-FIELD PATTERNS with "Is Not"; at most one test per field.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <string>
#include <vector>

#include "SearchSettings.h"
#include "TagFields.h"

namespace tunewright::cli {

class TagTestOptions {
  public:
    // Adds the ten options to `app`, in the fields' order; `app` refers to this object from
    // then on.
    explicit TagTestOptions(CLI::App& app);
    TagTestOptions(const TagTestOptions&) = delete;
    TagTestOptions& operator=(const TagTestOptions&) = delete;

    // After app.parse(): the search settings the command line gave, every other field untested.
    // Throws CLI::ValidationError when a field was given twice, or in both forms.
    SearchSettings settings() const;

  private:
    // Every value each form of a field was given: CLI11 collects them all, so that settings()
    // can name the field that has more than one test.
    struct Given {
        std::vector<std::string> equals, isNot;
    };
    std::array<Given, kTagFieldCount> given_;
};

}  // namespace tunewright::cli
