#include "sonoxa/settings/AcuAssociation.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/fs/FileContents.h"
#include "platform/fs/UserFolders.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/process/Process.h"

namespace sonoxa {

namespace {

constexpr std::string_view kTypeKey = "acufile";
constexpr std::string_view kTypeName = "Vevezovi ACU filelist";
// The files its decoders read, so file managers offer it for songs as well as song lists.
constexpr std::string_view kSongMimeTypes =
    "audio/mpeg;audio/x-wav;audio/x-ms-wma;audio/flac;audio/ogg;audio/x-vorbis+ogg;"
    "audio/x-opus+ogg;audio/mp4;audio/x-m4a;audio/x-aiff;audio/x-wavpack;audio/x-ape;"
    "audio/x-tta;audio/x-matroska;audio/webm;audio/basic;audio/x-caf;audio/x-voc;audio/ac3;"
    "audio/vnd.rn-realaudio;application/vnd.rn-realmedia;video/mpeg;video/x-msvideo;";

}  // namespace

std::vector<std::string> songMimeTypes() {
    std::vector<std::string> types;
    std::string_view rest = kSongMimeTypes;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        types.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return types;
}

namespace {

// The program of that name in the PATH's absolute folders; empty when there is none.
std::filesystem::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::filesystem::path folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        const auto candidate = folder / name;
        if (folder.is_absolute() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

void runFromPath(const std::string& tool, const std::filesystem::path& folder) {
    const auto program = onPath(tool);
    if (!program.empty()) {
        platform::runAndWait({program, {folder.string()}, {}});
    }
}

// An argument of a desktop entry's Exec key: quoted, with the characters the quoting rules
// reserve escaped, then the string rules' backslash and the field-code percent.
std::string execArgument(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '%') {
            escaped += "%%";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The registry's command: the program and the file quoted, so a folder with a blank keeps
// its path whole.
std::string openCommand(const std::filesystem::path& executable) {
    std::string command = "\"";
    command.append(executable.string()).append("\" \"%1\"");
    return command;
}

// Writes the text when the file holds another; true when it was written.
bool writeWhenChanged(const std::filesystem::path& file, const std::string& text) {
    if (platform::readFileContents(file) == text) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return platform::replaceFileContents(file, text);
}

// Whether the desktop's database already knows of us: a kill between publishing our file and
// running its tool leaves the file current but the database stale.
bool databaseNames(const std::filesystem::path& database, std::string_view name) {
    const auto text = platform::readFileContents(database);
    return text && text->find(name) != std::string::npos;
}

}  // namespace

AcuAssociationPlaces userAcuAssociationPlaces() {
    return {platform::dataHome(), platform::configHome(), runFromPath};
}

std::string acuMimeDescription() {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           kAcuMimeType + "\">\n    <comment>" + std::string(kTypeName) +
           "</comment>\n"
           "    <magic priority=\"50\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"!ACU\"/>\n"
           "    </magic>\n"
           "    <glob pattern=\"*.acu\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string sonoxaDesktopEntry(const std::filesystem::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Sonoxa\n"
           "GenericName=Audio Converter\n"
           "Comment=Converts songs to WAV, MP3, RA, WMA or DAC\n"
           "Exec=" +
           execArgument(executable.string()) +
           " %F\n"
           "Icon=sonoxa\n"
           "Terminal=false\n"
           "Categories=AudioVideo;Audio;\n"
           "MimeType=" +
           kAcuMimeType + ";" + std::string(kSongMimeTypes) + "\n";
}

void RegisterAcuType(const std::filesystem::path& executable, platform::RegistryStore& registry,
                     const AcuAssociationPlaces& places) {
    if (!registry.createKey(kTypeKey)) {
        return;
    }
    const std::string type(kTypeKey);
    registry.createKey(type + "\\DefaultIcon");
    registry.setValue(type + "\\DefaultIcon", "", executable.string() + ",-123");
    for (const char* verb : {"Open", "ACU"}) {
        const std::string key = type + "\\Shell\\" + verb + "\\Command";
        registry.createKey(key);
        registry.setValue(key, "", openCommand(executable));
    }
    registry.setValue(type, "", kTypeName);
    registry.createKey(".acu");
    registry.setValue(".acu", "", type);

    // A path the desktop entry cannot hold (a line break) is not registered with the desktop.
    if (executable.string().find_first_of("\r\n") != std::string::npos) {
        return;
    }
    const auto mime = places.dataHome / "mime";
    if (writeWhenChanged(mime / "packages" / "sonoxa-acu.xml", acuMimeDescription()) ||
        !databaseNames(mime / "types", kAcuMimeType)) {
        places.runTool("update-mime-database", mime);
    }
    const auto applications = places.dataHome / "applications";
    if (writeWhenChanged(applications / "sonoxa.desktop", sonoxaDesktopEntry(executable)) ||
        !databaseNames(applications / "mimeinfo.cache", "sonoxa.desktop")) {
        places.runTool("update-desktop-database", applications);
    }
    const auto mimeApps = places.configHome / "mimeapps.list";
    if (platform::getPrivateProfileString("Default Applications", kAcuMimeType, "", 4096, mimeApps)
            .empty()) {
        std::error_code error;
        std::filesystem::create_directories(places.configHome, error);
        platform::writePrivateProfileString("Default Applications", kAcuMimeType, "sonoxa.desktop",
                                            mimeApps);
    }
}

}  // namespace sonoxa
