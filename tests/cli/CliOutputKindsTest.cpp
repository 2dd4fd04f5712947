// Each kind of output, written by tunewright-cli run as root and as another user: what becomes
// of the old file's bytes, mode, owner, group, links, ACL and user attributes, when the run
// fails and when it completes. Root only: the other user is "nobody", through runuser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

// Runs the program for each pair of user and output kind, once to fail and once to complete, and
// compares the output file before and after. A kind's setUp lays out a fresh folder tree and gives
// two paths: the one passed to -o and the one where the bytes land. stateOf and inodeOf record the
// landing file, runAs starts the program directly or through runuser, and the same two functions
// then judge the result. A failed run must leave state and inode alone; a complete one may change
// the content, and the inode as the kind's row says.
constexpr uid_t kNobody = 65534;
constexpr uid_t kThirdUser = 1;  // "daemon": neither the runner nor the folder's owner
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kRunuser = "/usr/sbin/runuser";  // util-linux

// Throws where an EXPECT would let the test go on, so a scene that could not be built is not run
// and compared. GoogleTest reports the exception as a failure, and the remaining kinds are then
// not run.
void check(bool done, const std::string& what) {
    if (!done) throw std::runtime_error("cannot " + what);
}

struct User {
    const char* name;
    uid_t uid;
    gid_t gid;
};
const User kUsers[] = {{"root", 0, 0}, {"nobody", kNobody, kNobody}};

// The access ACL as the kernel keeps it: a version, then (tag, permissions, id) entries.
std::string aclGrantingReadTo(uid_t user) {
    std::string acl;
    // Appends the lowest byte first, as the attribute is little-endian on any machine: put(0x10,
    // 2) gives the bytes 10 00.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    // The kernel demands this order: owner, named user, owning group, mask, others. A named user
    // makes the mask necessary, and entries without an id carry ~0u. The mask shows as the file's
    // group bits, so 6, 4 and 0 amount to mode 0640. With the version the value takes 4 + 5 * 8 =
    // 44 bytes.
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, 4, user}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return acl;
}

// Any error gives nullopt, so an absent attribute, a missing file and a value longer than 256
// bytes look alike.
std::optional<std::string> attribute(const std::string& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) return std::nullopt;
    return value.substr(0, static_cast<std::size_t>(size));
}

std::string hex(const std::string& bytes) {
    std::string text = bytes.empty() ? "none" : "";
    char digits[3];
    // Unsigned, because a negative char would be widened with leading ff digits and snprintf keeps
    // the first two: 0x80 would print as ff.
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// What the file that `path` leads to holds and is, as one line; `bytes` names its content.
std::string stateOf(const std::string& path, const std::string& newBytes) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return "no file";
    const std::string bytes = readFile(path);
    std::ostringstream state;
    // The content comes first and, as long as it holds no comma, ends at the first one, which lets
    // the test swap that part and keep the rest. Anything but an exact match with newBytes counts
    // as old, so a half-written file shows its bytes here.
    state << (bytes == newBytes ? "new bytes" : "old bytes: " + bytes) << ", mode " << std::oct
          << (info.st_mode & 07777) << std::dec << ", owner " << info.st_uid << ":" << info.st_gid
          << ", links " << info.st_nlink << ", ACL "
          << hex(attribute(path, kAccessAcl).value_or("")) << ", user.comment "
          << attribute(path, "user.comment").value_or("none");
    return state.str();
}

// Gives 0 where there is no file, which the test reads as an output that did not exist before the
// run.
ino_t inodeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Sets a file's or folder's immutable flag (chattr +i), which even root cannot pass over.
bool setImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The flags are read first so that the other ones survive the write. After a failed open or
    // read, the && stops before anything is written.
    const bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                       ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) close(fd);
    return done;
}

// A system setting under /proc/sys given a value for a test's time, and restored after it.
class SystemSetting {
  public:
    SystemSetting(std::string path, const std::string& value) : path_(std::move(path)) {
        std::ifstream(path_) >> old_;
        // changed_ becomes true after a write that worked, so the destructor restores nothing that
        // was not changed. A setting that already has the value is left untouched and still counts
        // as set.
        if (old_ != value) changed_ = write(value);
        set_ = old_ == value || changed_;
    }
    ~SystemSetting() {
        if (changed_) write(old_);
    }
    SystemSetting(const SystemSetting&) = delete;
    SystemSetting& operator=(const SystemSetting&) = delete;
    bool isSet() const { return set_; }

  private:
    bool write(const std::string& value) const {
        std::ofstream out(path_);
        out << value << "\n";
        // The stream may hold the value back until the flush, so a refusal by the kernel shows
        // here and not at the << before it.
        return static_cast<bool>(out.flush());
    }
    std::string path_, old_;
    bool changed_ = false, set_ = false;
};

// How the old file's inode fares in a complete run.
enum class Inode { Kept, Replaced, ReplacedByRootOnly };

// Made anew for each run, so no run sees files, flags or ACLs left by another.
struct Scene {
    TempDir tree;
    const User& user;
    std::optional<int> standardOutput;  // a descriptor handed to the program as its output
};

// One row of the table. The two paths from setUp differ when the output is a link, one of two
// names or /dev/stdout. A % in failure stands for the output's path.
struct OutputKind {
    const char* name;
    // Prepares the scene; gives the output's path and the file the playlist lands in.
    std::function<std::pair<std::string, std::string>(Scene&)> setUp;
    // Consulted after a complete run over a file that existed; a failed run must keep the inode
    // whatever this says.
    Inode inode;
    std::string failure;  // the message of a run that cannot write, or "" when it can
};

// Makes a file with one old entry, owned by the scene's user. The explicit chmod gives this mode
// whatever the umask is.
std::string ownFile(Scene& scene, const std::string& relative, mode_t mode) {
    scene.tree.file(relative, "/music/old.mp3\n");
    const std::string path = scene.tree.path(relative);
    EXPECT_EQ(chown(path.c_str(), scene.user.uid, scene.user.gid), 0);
    chmod(path.c_str(), mode);
    return path;
}

const OutputKind kKinds[] = {
    {"no file yet",
     [](Scene& scene) {
         const std::string path = scene.tree.path("lists/new.m3u");
         return std::pair(path, path);
     },
     Inode::Replaced, ""},
    {"the user's own, with an ACL and a user attribute: renamed over",
     [](Scene& scene) {
         // Mode 0640 equals what the ACL's owner, mask and others entries say, so setting the ACL
         // leaves the mode as it was.
         const std::string path = ownFile(scene, "lists/list.m3u", 0640);
         const std::string acl = aclGrantingReadTo(kThirdUser);
         check(setxattr(path.c_str(), kAccessAcl, acl.data(), acl.size(), 0) == 0, "set an ACL");
         check(setxattr(path.c_str(), "user.comment", "mix", 3, 0) == 0, "set an attribute");
         return std::pair(path, path);
     },
     Inode::Replaced, ""},
    {"the user's own, without an ACL, in a folder with a default ACL: renamed over",
     [](Scene& scene) {
         // Made before the folder gets its default ACL, so the file has none itself. A replacement
         // created in the folder inherits one, and this row fails if that ACL stays.
         const std::string path = ownFile(scene, "lists/list.m3u", 0644);
         const std::string acl = aclGrantingReadTo(kThirdUser);
         check(setxattr(scene.tree.path("lists").c_str(), "system.posix_acl_default", acl.data(),
                        acl.size(), 0) == 0,
               "set a default ACL");
         return std::pair(path, path);
     },
     Inode::Replaced, ""},
    {"hard-linked: copied over, both names keep it",
     [](Scene& scene) {
         const std::string path = ownFile(scene, "lists/list.m3u", 0644);
         check(link(path.c_str(), scene.tree.path("lists/second-name.m3u").c_str()) == 0,
               "link a second name");
         // Read through the second name: a rename over the first would leave this one with the old
         // bytes and one link instead of two.
         return std::pair(path, scene.tree.path("lists/second-name.m3u"));
     },
     Inode::Kept, ""},
    {"reached through a link: copied over",
     [](Scene& scene) {
         const std::string real = ownFile(scene, "lists/real.m3u", 0644);
         scene.tree.link("lists/list.m3u", "real.m3u");
         return std::pair(scene.tree.path("lists/list.m3u"), real);
     },
     Inode::Kept, ""},
    {"another user's: copied over",
     [](Scene& scene) {
         const std::string path = ownFile(scene, "lists/list.m3u", 0666);
         // Root meets a file of nobody's and nobody one of root's; mode 0666 is what lets nobody
         // write it.
         EXPECT_EQ(chown(path.c_str(), scene.user.uid == 0 ? kNobody : 0, 0), 0);
         return std::pair(path, path);
     },
     Inode::Kept, ""},
    {"a group the user is not in: copied over, unless by root",
     [](Scene& scene) {
         const std::string path = ownFile(scene, "lists/list.m3u", 0664);
         // nobody cannot give group 0 to a new file, so a replacement would lose the group. For
         // root it is the group the file already had.
         EXPECT_EQ(chown(path.c_str(), scene.user.uid, 0), 0);
         return std::pair(path, path);
     },
     Inode::ReplacedByRootOnly, ""},
    {"in a folder that takes no new file (immutable): copied over",
     [](Scene& scene) {
         const std::string path = ownFile(scene, "lists/list.m3u", 0644);
         // Set last, since an immutable folder would not take the file either. The file itself has
         // no such flag and can still be written.
         check(setImmutable(scene.tree.path("lists"), true), "make a folder immutable");
         return std::pair(path, path);
     },
     Inode::Kept, ""},
    {"/dev/stdout, appended to by the shell: written through the descriptor",
     [](Scene& scene) {
         // The test knows this row by the ending log.txt, so the name must stay. O_APPEND sends
         // each write to the end, after the old entry.
         const std::string path = ownFile(scene, "lists/log.txt", 0644);
         scene.standardOutput = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
         return std::pair(std::string("/dev/stdout"), path);
     },
     Inode::Kept, ""},
    {"a link planted by another user in a sticky shared folder: refused by the kernel",
     [](Scene& scene) {
         const std::string victim = ownFile(scene, "lists/list.m3u", 0644);
         scene.tree.directory("shared");
         chmod(scene.tree.path("shared").c_str(), 01777);
         scene.tree.link("shared/x.m3u", victim);
         // lchown changes the link, where chown would follow it to the victim. In a sticky folder
         // open to all, the kernel follows a link if it belongs to the process's user or to the
         // folder's owner. Here the link is user 1's, the folder root's, and the process runs as 0
         // or 65534, so neither holds.
         EXPECT_EQ(lchown(scene.tree.path("shared/x.m3u").c_str(), kThirdUser, kThirdUser), 0);
         return std::pair(scene.tree.path("shared/x.m3u"), victim);
     },
     Inode::Kept, "Cannot write %: Permission denied"},
};

// The program where every user can run it: the build's folder may be closed to others (Debian
// 12 makes home folders 0700), so a copy in a temporary folder open to all is run instead.
class ProgramForEveryUser {
  public:
    ProgramForEveryUser() {
        chmod(folder_.root().c_str(), 0755);
        fs::copy_file(TUNEWRIGHT_CLI, path());
        chmod(path().c_str(), 0755);
    }
    std::string path() const { return folder_.path("tunewright-cli"); }

  private:
    TempDir folder_;
};

// For nobody the command becomes runuser -u nobody -- program -q and so on; the -- keeps runuser
// from taking the program's options as its own.
ProgramOutcome runAs(const User& user, const std::string& program,
                     const std::vector<std::string>& arguments, std::optional<int> standardOutput) {
    std::vector<std::string> command;
    if (user.uid != 0) command = {kRunuser, "-u", user.name, "--"};
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramStreams streams;
    if (standardOutput) streams.output = *standardOutput;
    return RunningProgram(command, streams).wait();
}

TEST(CliOutputKinds, EachKindOfOutputAsRootAndAsAnotherUser) {
    if (geteuid() != 0 || access(kRunuser, X_OK) != 0)
        GTEST_SKIP() << "needs root and runuser, to run as another user";
    // The kernel's refusal of links planted in sticky folders, on as Debian ships it.
    const SystemSetting protectedSymlinks("/proc/sys/fs/protected_symlinks", "1");
    // With the setting off, the refusal that the last row expects would not come.
    ASSERT_TRUE(protectedSymlinks.isSet());
    const ProgramForEveryUser program;
    // Two users, ten kinds and two outcomes make 40 runs, each in its own scene.
    for (const User& user : kUsers) {
        for (const OutputKind& kind : kKinds) {
            for (const bool fails : {true, false}) {
                Scene scene{{}, user, std::nullopt};
                TempDir& tree = scene.tree;
                chmod(tree.root().c_str(), 0755);
                tree.file("music/a.mp3");
                tree.directory("lists");
                // The user must own lists to make a file there and rename it over the old one.
                EXPECT_EQ(chown(tree.path("lists").c_str(), user.uid, user.gid), 0);
                const auto [output, landing] = kind.setUp(scene);
                const std::string newBytes = tree.path("music/a.mp3") + "\n";
                const std::string before = stateOf(landing, newBytes);
                const ino_t inodeBefore = inodeOf(landing);

                // A run that fails: no root can be read.
                const std::string root = fails ? tree.path("Beatels") : tree.path("music");
                const ProgramOutcome outcome =
                    runAs(user, program.path(), {"-q", "-o", output, root}, scene.standardOutput);
                if (scene.standardOutput) close(*scene.standardOutput);
                // Even root cannot remove entries from an immutable folder, so the flag goes
                // before the scene does, and ahead of the continue statements below. The result is
                // ignored because one kind alone sets the flag.
                setImmutable(tree.path("lists"), false);

                const std::string what = std::string(user.name) + ", " + kind.name +
                                         (fails ? ", a failed run" : ", a complete run");
                // The output is refused before any root is read.
                std::string failure = !kind.failure.empty() ? kind.failure
                                      : fails
                                          ? "Cannot read " + root + ": No such file or directory"
                                          : "";
                if (const auto at = failure.find('%'); at != std::string::npos)
                    failure.replace(at, 1, output);
                EXPECT_EQ(outcome.err, failure.empty() ? "" : "tunewright-cli: " + failure + "\n")
                    << what;
                EXPECT_EQ(outcome.exitCode, failure.empty() ? 0 : 1) << what;
                if (!failure.empty()) {
                    // For the output that did not exist, this also means that a failed run leaves
                    // no file behind.
                    EXPECT_EQ(stateOf(landing, newBytes), before) << what;
                    EXPECT_EQ(inodeOf(landing), inodeBefore) << what;
                    continue;
                }
                // Complete: the new bytes, everything else as it was (a new file: the user's).
                std::string expected = before;
                if (inodeBefore == 0) {
                    // The state before was "no file", with no mode or owner to carry over, so the
                    // whole line is spelled out.
                    expected = "new bytes, mode 644, owner " + std::to_string(user.uid) + ":" +
                               std::to_string(user.gid) + ", links 1, ACL none" +
                               ", user.comment none";
                } else if (landing.ends_with("log.txt")) {
                    // Up to the first comma stands the content, which becomes the old entry
                    // followed by the new one. The label stays "old bytes" because stateOf wants
                    // an exact match for the other.
                    expected.replace(0, expected.find(','),
                                     "old bytes: /music/old.mp3\n" + newBytes);
                } else {
                    expected.replace(0, expected.find(','), "new bytes");
                }
                EXPECT_EQ(stateOf(landing, newBytes), expected) << what;
                if (inodeBefore == 0) continue;
                const bool replaced = kind.inode == Inode::Replaced ||
                                      (kind.inode == Inode::ReplacedByRootOnly && user.uid == 0);
                // Compares two booleans, so a kept inode where a replacement is due fails just as
                // the reverse does.
                EXPECT_EQ(inodeOf(landing) != inodeBefore, replaced) << what;
            }
        }
    }
}

}  // namespace
}  // namespace tunewright
