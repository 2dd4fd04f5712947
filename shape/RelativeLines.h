// The lines of a playlist with relative paths, each checked to name its file from the playlist's
// folder as the kernel resolves it. A line is first made from absolute lexical forms; where a
// link on the way gives ".." another meaning, it is made again from the folders' own names, and
// where that does not name the file either, the file's absolute path is written instead. The
// check is made once per folder: two files of one folder differ only in their last component.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace tunewright {

class RelativeLines {
  public:
    // `baseFolder`: the playlist's folder as given ("." for standard output); `absoluteBase`:
    // its absolute lexical form; `workingDirectory`: absolute, as getcwd gives it. When the
    // folder cannot be opened, lines are made lexically and not checked.
    RelativeLines(const std::string& baseFolder, std::string absoluteBase,
                  std::string workingDirectory);

    struct Line {
        std::string text;
        // The path could not be made relative: `text` is absolute.
        bool whole = false;
    };
    // The line for the file at `walkedPath` (as walked, from the working directory).
    Line lineFor(std::string_view walkedPath);

  private:
    // How the lines of the files of one walked folder are made.
    enum class Form { Lexical, Resolved, Whole };
    struct FolderForm {
        std::string walked;  // the folder as walked
        Form form = Form::Lexical;
        std::optional<std::string> resolved;  // its kernel name, for Resolved and Whole
    };

    // The form for the files of `folder`, from the line made for one of them, `lexical`.
    FolderForm formOf(const std::string& folder, std::string_view name,
                      const std::string& lexical) const;
    // Whether the folder of `line`, looked up from the playlist's folder, is the folder whose
    // device and inode are `device`, `inode`.
    bool landsIn(const std::string& line, dev_t device, ino_t inode) const;

    base::FileDescriptor base_;
    std::string absoluteBase_;
    std::string workingDirectory_;
    std::optional<std::string> resolvedBase_;
    std::optional<FolderForm> last_;  // of the last folder asked, as files come folder by folder
};

// The name the kernel gives the open folder `folder` (read from /proc/self/fd): absolute, with
// no link in it; nothing when it cannot be told.
std::optional<std::string> kernelNameOf(int folder);

}  // namespace tunewright
