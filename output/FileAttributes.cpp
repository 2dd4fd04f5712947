#include "FileAttributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunewright {
namespace {

// The access ACL, which the kernel keeps as this attribute and which needs no library to copy.
constexpr const char* kAccessAcl = "system.posix_acl_access";

bool isCarried(std::string_view name) {
    return name == kAccessAcl || name.starts_with("user.");
}

// A file system without extended attributes lists none.
bool noAttributes(int error) {
    return error == ENOTSUP || error == ENOSYS;
}

// Calls `get(buffer, size)` (flistxattr or fgetxattr) until the buffer holds the whole answer:
// the size asked first may grow before the second call. Empty on failure, with errno set.
template <typename Get>
std::optional<std::vector<char>> readGrowing(Get get) {
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t got = get(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

bool copyAttribute(int from, int to, const std::string& name) {
    const auto value = readGrowing([&](char* buffer, std::size_t size) {
        return ::fgetxattr(from, name.c_str(), buffer, size);
    });
    return value && ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) == 0;
}

bool carryExtendedAttributes(int from, int to) {
    const auto names = readGrowing(
        [&](char* buffer, std::size_t size) { return ::flistxattr(from, buffer, size); });
    if (!names) return noAttributes(errno);
    bool hadAcl = false;
    // The list is names, each ended by a NUL.
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        if (!isCarried(name)) continue;
        if (!copyAttribute(from, to, name)) return false;
        hadAcl = hadAcl || name == kAccessAcl;
    }
    // The new file may have taken an ACL from its folder's default ACL, which the old one had not.
    return hadAcl || ::fremovexattr(to, kAccessAcl) == 0 || errno == ENODATA || noAttributes(errno);
}

}  // namespace

bool carryAttributes(int from, int to, const struct stat& old) {
    struct stat now;
    if (::fstat(to, &now) != 0) return false;
    // Before the mode: a change of owner clears the set-user-ID and set-group-ID bits.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    if (!carryExtendedAttributes(from, to)) return false;
    // After the ACL, whose mask the mode's group bits then set as the old file has them.
    return ::fchmod(to, old.st_mode & 07777) == 0;
}

}  // namespace tunewright
