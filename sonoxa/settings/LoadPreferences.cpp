/*
 * Fills a Preferences value from the PREFERENCE section of the settings file, starting from the
 * defaults that value is made with. Reads go through PreferenceSection, whose helpers replace an
 * index or choice outside its range with the default, so later code can use the result to index
 * tables or cast it to an enum. Folders are created as they are read. LoadPreferences sets up the
 * codecs and registers the shell menu last, because the shell menu works from the finished
 * preferences.
 */
#include "sonoxa/settings/LoadPreferences.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/fs/InstalledLayout.h"
#include "platform/fs/UserFolders.h"
#include "platform/fs/WritablePlaces.h"
#include "platform/ini/PrivateProfile.h"
#include "sonoxa/settings/PreferenceKeys.h"
#include "sonoxa/settings/ShellMenu.h"
#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

namespace {

// Buffer sizes of the readers: a text keeps one character less.
constexpr std::size_t kPathLimit = 260;
constexpr std::size_t kNameLimit = 100;
// Matches the five thread entries of the General page in OptionPages.cpp, so a count read here has
// an entry there; change both together.
constexpr int kMaxWorkers = 5;

// An existing folder stays untouched; a failure leaves the target to fail when it is written.
void createFolder(const std::filesystem::path& folder) {
    if (!folder.empty()) {
        // The overload taking an error code reports a failure there instead of throwing, so an
        // unreachable folder can't stop the start-up.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
}

// Binds every read to one file and to the section name PREFERENCE, so callers pass only keys. Each
// numeric helper takes the field's current value as the fallback, which is how a default survives
// a missing key.
class PreferenceSection {
  public:
    explicit PreferenceSection(const std::filesystem::path& file) : ini_(file) {}

    std::string text(std::string_view key, std::size_t limit) const {
        return ini_.getString("PREFERENCE", key, "", limit);
    }
    std::string folder(std::string_view key) const {
        // The text is cut to the limit before the home folder is expanded, so the expanded path
        // may be longer than the limit.
        return platform::expandHome(text(key, kPathLimit));
    }
    bool flag(std::string_view key, bool fallback) const {
        // Any number other than 0 counts as true.
        return ini_.getInt("PREFERENCE", key, fallback ? 1 : 0) != 0;
    }
    // A value outside first..last gives the default.
    int choice(std::string_view key, int fallback, int first, int last) const {
        const int value = ini_.getInt("PREFERENCE", key, fallback);
        return value >= first && value <= last ? value : fallback;
    }
    int formatIndex(std::string_view key, TargetType target, int fallback) const {
        // The last valid index is one less than the table's size: 16 WAV entries allow 0 to 15,
        // and a stored 16 gives the fallback. An empty table makes the last index -1, so the
        // fallback is kept whatever the file says.
        return choice(key, fallback, 0, static_cast<int>(formatTable(target).size()) - 1);
    }
    int number(std::string_view key, int fallback) const {
        return ini_.getInt("PREFERENCE", key, fallback);
    }

  private:
    platform::PrivateProfile ini_;
};

// Keys an older file lacks keep their defaults.
void loadTargetSettings(const PreferenceSection& ini, TargetType target, TargetSettings& settings) {
    const TargetKeys keys = targetKeys(target);
    settings.folder = ini.folder(keys.folder);
    createFolder(settings.folder);
    settings.format = ini.formatIndex(keys.format, target, settings.format);
    // The scale decides whether a quality is read at all, since targetKeys has no quality key for
    // a target such as ALAC.
    if (const auto scale = qualityScale(target)) {
        settings.quality =
            ini.choice(keys.quality, settings.quality, scale->lowest, scale->highest);
    }
    settings.namePattern = ini.text(keys.namePattern, kPathLimit);
}

// A quality off LAME's scale, or no number, is the constant bit rate.
std::optional<int> mp3VbrFrom(std::string_view text) {
    int quality = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), quality);
    const auto scale = qualityScale(TargetType::Mp3);
    // The whole text has to be the number: "2" is accepted if the scale holds it, while "2x", "2 "
    // and an empty text are not. Leading blanks and a plus sign also fail, as from_chars skips
    // neither.
    if (fault != std::errc() || end != text.data() + text.size() || quality < scale->lowest ||
        quality > scale->highest) {
        return std::nullopt;
    }
    return quality;
}

}  // namespace

Preferences LoadPreferences(const ConverterFolders& folders, platform::RegistryStore& registry,
                            RealCodecEnvironment& real) {
    const PreferenceSection ini(folders.iniPath);
    Preferences p;  // its initial values are the defaults
    // Each key is paired with the address of its field, so the loop writes straight into p.
    for (auto [key, field] : {std::pair{"OUTWAVPATH", &p.outWavPath},
                              {"OUTMP3PATH", &p.outMp3Path},
                              {"OUTRAPATH", &p.outRaPath},
                              {"OUTWMAPATH", &p.outWmaPath},
                              {"OUTDACPATH", &p.outDacPath}}) {
        *field = ini.folder(key);
        createFolder(*field);
    }
    // Created whatever the folders above say, so it exists even when they are all set.
    createFolder(platform::fallbackOutputFolder(folders.appFolder));

    p.outWavFormat = ini.formatIndex("OUTWAVFORMAT", TargetType::Wav, p.outWavFormat);
    p.outMp3Format = ini.formatIndex("OUTMP3FORMAT", TargetType::Mp3, p.outMp3Format);
    p.outRaFormat = ini.formatIndex("OUTRAFORMAT", TargetType::Ra, p.outRaFormat);
    p.outWmaFormat = ini.formatIndex("OUTWMAFORMAT", TargetType::Wma, p.outWmaFormat);
    p.outDacFormat = ini.formatIndex("OUTDACFORMAT", TargetType::Dac, p.outDacFormat);
    p.fileNameStyle = ini.choice("FILENAMESTYLE", p.fileNameStyle, 0, 2);
    p.fixedName = ini.text("FIXEDNAME", kNameLimit);
    p.autoPrefixName = ini.text("AUTOPREFINAME", kNameLimit);
    p.outputPath = ini.folder("OUTPUTPATH");
    createFolder(p.outputPath);
    p.isOutputExe = ini.flag("ISOUTPUTEXE", p.isOutputExe);
    p.isShellMenu = ini.flag("ISSHELLMENU", p.isShellMenu);
    p.isAutoPlay = ini.flag("ISAUTOPLAY", p.isAutoPlay);
    p.isP4 = ini.flag("ISP4", p.isP4);
    p.isMultiThread = ini.flag("ISMULTHREAD", p.isMultiThread);
    // Clamped rather than sent back to the default: a stored 9 becomes 5, and 0 or a negative
    // number becomes 1.
    p.multiThreadNum = std::clamp(ini.number("MULTHREADNUM", p.multiThreadNum), 1, kMaxWorkers);
    p.isSearchHd = ini.flag("ISSEARCHHD", p.isSearchHd);
    p.searchFavourFolder = ini.folder("SEARCHFAVOURFOLDER");
    p.raAudiences = ini.number("RATAUDIENCES", p.raAudiences);
    p.raAudioContent = ini.choice("RAADOCONTENT", p.raAudioContent, 0, 3);
    // The range 0 to 2 is checked before the cast, so no other number from the file reaches the
    // enum.
    p.existingTarget = static_cast<ExistingTarget>(
        ini.choice("EXISTINGTARGET", static_cast<int>(p.existingTarget), 0, 2));
    p.replayGain =
        static_cast<ReplayGain>(ini.choice("REPLAYGAIN", static_cast<int>(p.replayGain), 0, 2));
    p.outWmaProfile = ini.text("OUTWMAPROFILE", kPathLimit);
    p.mp3Vbr = mp3VbrFrom(ini.text(kMp3VbrKey, kPathLimit));
    // These targets keep their settings in a TargetSettings of their own, which scaledSettings
    // points to inside p; the loop fills them in place.
    for (const TargetType target : kScaledTargets) {
        loadTargetSettings(ini, target, *p.scaledSettings(target));
    }

    real.SetupRealCodecs(registry);
    RegisterShellMenu(p, registry);
    return p;
}

}  // namespace sonoxa
