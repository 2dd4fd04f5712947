/*
 * Turns walked paths into lines relative to the playlist's folder. lineFor() makes a lexical line,
 * and whenever the folder differs from the previous file's, formOf() tries that line against the
 * file system through landsIn(). The form chosen is kept in last_ for the files that follow from
 * the same folder.
 */
#include "RelativeLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "PathParts.h"
#include "WrittenPath.h"

namespace tunewright {
namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string joined(std::string folder, std::string_view name) {
    base::appendPathComponent(folder, name);
    return folder;
}

}  // namespace

std::optional<std::string> kernelNameOf(int folder) {
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    std::array<char, 4097> name{};
    const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
    // readlink cuts a long name without notice and adds no NUL, so a result that fills the buffer
    // counts as cut: 4096 bytes pass, 4097 do not.
    if (length <= 0 || static_cast<std::size_t>(length) >= name.size() || name[0] != '/')
        return std::nullopt;
    return std::string(name.data(), static_cast<std::size_t>(length));
}

RelativeLines::RelativeLines(const std::string& baseFolder, std::string absoluteBase,
                             std::string workingDirectory)
    : base_(::open(baseFolder.c_str(), kFolderFlags)),
      absoluteBase_(std::move(absoluteBase)),
      workingDirectory_(std::move(workingDirectory)) {
    if (base_) resolvedBase_ = kernelNameOf(base_.get());
}

RelativeLines::Line RelativeLines::lineFor(std::string_view walkedPath) {
    const std::string absolute = absoluteLexical(walkedPath, workingDirectory_);
    std::string lexical = relativePath(absolute, absoluteBase_);
    if (!base_) return {std::move(lexical)};
    const std::string folder = base::folderOf(walkedPath);
    const std::string_view name = base::lastComponentOf(walkedPath);
    if (!last_ || last_->walked != folder) last_ = formOf(folder, name, lexical);
    switch (last_->form) {
        case Form::Lexical:
            return {std::move(lexical)};
        case Form::Resolved:
            // formOf() picks this form only when both kernel names are known, so neither optional
            // is empty here.
            return {relativePath(joined(*last_->resolved, name), *resolvedBase_)};
        case Form::Whole:
            break;
    }
    return {last_->resolved ? joined(*last_->resolved, name) : absolute, true};
}

RelativeLines::FolderForm RelativeLines::formOf(const std::string& folder, std::string_view name,
                                                const std::string& lexical) const {
    struct stat found {};
    // A folder that cannot be found now is left to the lexical line.
    if (::stat(folder.c_str(), &found) != 0 || landsIn(lexical, found.st_dev, found.st_ino))
        return {folder, Form::Lexical, std::nullopt};
    const base::FileDescriptor opened(::open(folder.c_str(), kFolderFlags));
    std::optional<std::string> resolved = opened ? kernelNameOf(opened.get()) : std::nullopt;
    // Say the playlist's folder /home/a/lists is a link to /mnt/d/lists: "../music/x.mp3" would be
    // looked up in /mnt/d/music, while the kernel names lead to "../../../home/a/music/x.mp3".
    if (resolved && resolvedBase_ &&
        landsIn(relativePath(joined(*resolved, name), *resolvedBase_), found.st_dev, found.st_ino))
        return {folder, Form::Resolved, std::move(resolved)};
    return {folder, Form::Whole, std::move(resolved)};
}

// Device and inode are compared because one folder can be reached under several names. base_ must
// be open, which lineFor() makes sure of before it calls formOf().
bool RelativeLines::landsIn(const std::string& line, dev_t device, ino_t inode) const {
    struct stat found {};
    return ::fstatat(base_.get(), base::folderOf(line).c_str(), &found, 0) == 0 &&
           found.st_dev == device && found.st_ino == inode;
}

}  // namespace tunewright
