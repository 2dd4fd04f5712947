#include "SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "FileDescriptor.h"
#include "Utf8.h"
#include "WriteAll.h"
#include "WxUtf8.h"

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr off_t kLargestFile = 1 << 20;
// Written first in every file, so that a file of another program or another version is told.
const wxString kFormatKey = "/Tunewright/Format";
constexpr long kFormat = 1;

// Where each value lives in the file.
const wxString kDirectoriesKey = "/Window/Directories";
const wxString kOutputKey = "/Window/Output";
const std::array<const char*, 10> kSearchKeys = {
    "/Tests/AlbumPattern",     "/Tests/ArtistPattern",   "/Tests/TitlePattern",
    "/Tests/YearPattern",      "/Tests/GenrePattern",    "/Tests/AlbumComparison",
    "/Tests/ArtistComparison", "/Tests/TitleComparison", "/Tests/YearComparison",
    "/Tests/GenreComparison"};

// The "Playlist" window's choices, each with its key.
struct BoolChoice {
    const char* key;
    bool PlaylistChoices::*value;
};
struct TextChoice {
    const char* key;
    wxString PlaylistChoices::*value;
};
constexpr std::array<BoolChoice, 5> kBoolChoices = {{
    {"/Playlist/EveryField", &PlaylistChoices::everyField},
    {"/Playlist/Extended", &PlaylistChoices::extended},
    {"/Playlist/Unique", &PlaylistChoices::unique},
    {"/Playlist/M3u8", &PlaylistChoices::m3u8},
    {"/Playlist/Modern", &PlaylistChoices::modern},
}};
constexpr std::array<TextChoice, 4> kTextChoices = {{
    {"/Playlist/Mappings", &PlaylistChoices::mappings},
    {"/Playlist/Seed", &PlaylistChoices::seed},
    {"/Playlist/MaxFiles", &PlaylistChoices::maxFiles},
    {"/Playlist/MaxSize", &PlaylistChoices::maxSize},
}};
const wxString kPathsKey = "/Playlist/Paths";
const wxString kOrderKey = "/Playlist/Order";

PlaylistChoices readChoices(const wxFileConfig& config) {
    PlaylistChoices choices;
    for (const BoolChoice& c : kBoolChoices) choices.*c.value = config.ReadBool(c.key, false);
    for (const TextChoice& c : kTextChoices) choices.*c.value = config.Read(c.key, wxString());
    const long paths = config.ReadLong(kPathsKey, 0);
    const long order = config.ReadLong(kOrderKey, 0);
    // A value out of range is a file edited by hand: the default stands.
    if (paths >= 0 && paths <= static_cast<long>(PathForm::Mapped))
        choices.paths = static_cast<PathForm>(paths);
    if (order >= 0 && order < static_cast<long>(kOrders.size()))
        choices.order = static_cast<int>(order);
    return choices;
}

void writeChoices(wxFileConfig& config, const PlaylistChoices& choices) {
    for (const BoolChoice& c : kBoolChoices) config.Write(c.key, choices.*c.value);
    for (const TextChoice& c : kTextChoices) config.Write(c.key, choices.*c.value);
    config.Write(kPathsKey, static_cast<long>(choices.paths));
    config.Write(kOrderKey, static_cast<long>(choices.order));
}

std::string reason(int error) {
    return std::strerror(error);
}

// The parser's complaints, gathered instead of shown, for as long as it lives.
class GatheredLog : public wxLog {
  public:
    GatheredLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~GatheredLog() override { wxLog::SetActiveTarget(previous_); }
    GatheredLog(const GatheredLog&) = delete;
    GatheredLog& operator=(const GatheredLog&) = delete;
    const wxString& first() const { return first_; }

  protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override {
        if (level <= wxLOG_Warning && first_.empty()) first_ = message;
    }

  private:
    wxLog* previous_;
    wxString first_;
};

// The whole file, or nothing where there is none.
std::optional<std::string> readWhole(const std::string& path) {
    // Non-blocking: a FIFO in its place must not hang the window's start.
    base::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) {
        if (errno == ENOENT) return std::nullopt;
        throw SettingsError("Cannot read " + path + ": " + reason(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw SettingsError("Cannot read " + path + ": " + reason(errno));
    if (!S_ISREG(info.st_mode)) throw SettingsError("Cannot read " + path + ": not a plain file");
    if (info.st_size > kLargestFile) throw SettingsError("Cannot read " + path + ": too large");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw SettingsError("Cannot read " + path + ": " + reason(errno));
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

RememberedSettings parse(const std::string& path, const std::string& bytes) {
    if (!base::isValidUtf8(bytes)) throw SettingsError("Cannot read " + path + ": not UTF-8 text");
    wxStringInputStream in(fromUtf8(bytes));
    GatheredLog complaints;
    wxFileConfig config(in, wxConvUTF8);
    if (!complaints.first().empty())
        throw SettingsError("Cannot read " + path + ": " + toUtf8(complaints.first()));
    if (config.ReadLong(kFormatKey, 0) != kFormat)
        throw SettingsError("Cannot read " + path + ": not a Tunewright settings file");
    RememberedSettings settings;
    settings.directories = config.Read(kDirectoriesKey, wxString());
    if (config.HasEntry(kOutputKey)) settings.output = config.Read(kOutputKey, wxString());
    for (std::size_t i = 0; i < kSearchKeys.size(); ++i)
        settings.search[i] = config.Read(kSearchKeys[i], wxString());
    settings.playlist = readChoices(config);
    return settings;
}

std::string render(const RememberedSettings& settings) {
    wxStringInputStream nothing(wxEmptyString);  // a configuration of no file on disk
    wxFileConfig config(nothing, wxConvUTF8);
    config.Write(kFormatKey, kFormat);
    config.Write(kDirectoriesKey, settings.directories);
    if (settings.output) config.Write(kOutputKey, *settings.output);
    for (std::size_t i = 0; i < kSearchKeys.size(); ++i)
        config.Write(kSearchKeys[i], settings.search[i]);
    writeChoices(config, settings.playlist);
    wxStringOutputStream out;
    config.Save(out, wxConvUTF8);
    return toUtf8(out.GetString());
}

// The folder, made where it is missing (readable by the user alone), and opened for the files
// inside it. Its parent is made too, for a settings home that does not exist yet.
base::FileDescriptor openFolder(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    const std::string parent = slash == 0 ? "/" : folder.substr(0, slash);
    const std::string name = folder.substr(slash + 1);
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
        throw SettingsError("Cannot create " + parent + ": " + reason(errno));
    base::FileDescriptor above(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!above) throw SettingsError("Cannot open " + parent + ": " + reason(errno));
    if (::mkdirat(above.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
        throw SettingsError("Cannot create " + folder + ": " + reason(errno));
    // Not through a link put in its place: the folder holds the user's own file.
    base::FileDescriptor opened(
        ::openat(above.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened) throw SettingsError("Cannot open " + folder + ": " + reason(errno));
    return opened;
}

// A new file beside the settings, removed unless it took their place. One left by a program
// that ended before its rename, with the same process id, is taken away first.
class NewFile {
  public:
    NewFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {
        create();
        if (!file_ && errno == EEXIST && ::unlinkat(folder_, name_.c_str(), 0) == 0) create();
    }
    ~NewFile() {
        if (created_ && !placed_) ::unlinkat(folder_, name_.c_str(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    base::FileDescriptor& file() { return file_; }
    const std::string& name() const { return name_; }
    void placed() { placed_ = true; }

  private:
    void create() {
        file_ = base::FileDescriptor(
            ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        created_ = static_cast<bool>(file_);
    }

    int folder_;
    std::string name_;
    base::FileDescriptor file_;
    bool created_ = false;
    bool placed_ = false;
};

}  // namespace

std::optional<std::string> settingsFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/tunewright";
    if (home && home[0] == '/') return std::string(home) + "/.config/tunewright";
    return std::nullopt;
}

RememberedSettings SettingsFile::load() const {
    const std::optional<std::string> bytes = readWhole(path());
    return bytes ? parse(path(), *bytes) : RememberedSettings{};
}

void SettingsFile::save(const RememberedSettings& settings) const {
    const std::string bytes = render(settings);
    const base::FileDescriptor folder = openFolder(folder_);
    NewFile temporary(folder.get(), std::string(kFileName) + ".new-" + std::to_string(::getpid()));
    const auto failed = [&](int error) {
        return SettingsError("Cannot write " + path() + ": " + reason(error));
    };
    if (!temporary.file()) throw failed(errno);
    if (const int error = base::writeAll(temporary.file().get(), bytes)) throw failed(error);
    if (::fsync(temporary.file().get()) != 0) throw failed(errno);
    if (const int error = temporary.file().close()) throw failed(error);
    if (::renameat(folder.get(), temporary.name().c_str(), folder.get(), kFileName) != 0)
        throw failed(errno);
    temporary.placed();
}
