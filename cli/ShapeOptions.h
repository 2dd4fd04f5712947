// The options of tunewright-cli that shape its playlist beyond the window's: --all, the form of
// the paths (--relative, --map), --extended, the order (--sort, --shuffle, --seed), --unique and
// the limits (--max-files, --max-size).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlaylistRun.h"

namespace tunewright::cli {

class ShapeOptions {
  public:
    // Adds the options to `app`; `app` refers to this object from then on.
    explicit ShapeOptions(CLI::App& app);
    ShapeOptions(const ShapeOptions&) = delete;
    ShapeOptions& operator=(const ShapeOptions&) = delete;

    // After app.parse(): puts what was given into `request` (fieldRule and shape). Throws
    // CLI::ValidationError for a value that cannot be used.
    void applyTo(PlaylistRequest& request) const;

  private:
    bool all_ = false;
    bool relative_ = false;
    std::vector<std::string> maps_;
    bool extended_ = false;
    std::string sort_ = "walk";
    bool shuffle_ = false;
    std::string seed_;
    bool unique_ = false;
    std::string maxFiles_;
    std::string maxSize_;
    // Whether each of these was given: an empty value given is not the option left out.
    CLI::Option* seedOption_ = nullptr;
    CLI::Option* maxFilesOption_ = nullptr;
    CLI::Option* maxSizeOption_ = nullptr;
};

}  // namespace tunewright::cli
