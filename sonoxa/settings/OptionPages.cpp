/*
 * Moves settings between the Preferences in memory and the option pages, and from there to the
 * settings file. An open function copies the preferences into a plain page value; after editing,
 * the matching save function checks or clamps the values, updates the preferences and returns the
 * keys to store. The save functions don't touch the disk: that happens when writePreferences is
 * given their result, so by then the preferences in memory already hold the new values. Several
 * savers return only what changed, and an empty list makes writePreferences succeed without
 * opening the file.
 */
#include "sonoxa/settings/OptionPages.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/fs/FileContents.h"
#include "platform/fs/UserFolders.h"
#include "platform/ini/ProfileEdit.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Utf8Text.h"
#include "sonoxa/settings/PreferenceKeys.h"
#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

namespace {

// Has to agree with kMaxWorkers in LoadPreferences.cpp, or a count saved here would be clamped to
// another one at the next start.
constexpr int kThreadItems = 5;
// One less than the 260 that LoadPreferences reads with, so a text cut here is not cut a second
// time at the next start.
constexpr std::size_t kFolderCharacters = 259;
// One less than the reader's limit of 100 for names, for the same reason.
constexpr std::size_t kNameCharacters = 99;

std::string flag(bool value) {
    return value ? "1" : "0";
}

// A folder as typed: the text stored, and what the next start reads from it, which is what
// the run uses from now on.
struct FolderSetting {
    std::string stored;
    std::string used;
};

FolderSetting folderSetting(std::string_view typed) {
    std::string stored(platform::utf8Prefix(typed, kFolderCharacters));
    // Expanded from the cut text rather than from what was typed, because the cut text is what the
    // next start will read.
    std::string used = platform::expandHome(stored);
    return {std::move(stored), std::move(used)};
}

}  // namespace

bool writePreferences(const std::filesystem::path& iniPath, const PreferenceWrites& writes) {
    if (writes.empty()) {
        return true;
    }
    auto text = platform::readFileContents(iniPath);
    if (!text) {
        return false;
    }
    // The edits build up in memory, each applied to the result of the one before, so a later pair
    // with the same key acts on what the earlier one wrote.
    for (const auto& [key, value] : writes) {
        auto edited = platform::applyProfileWrite(platform::ProfileText(std::move(*text)),
                                                  "PREFERENCE", key, platform::profileValue(value));
        // Leaving here drops the edits made so far; the file on disk has not been touched yet.
        if (!edited) {
            return false;
        }
        // The old text was moved into the edit, so it must be refilled before the next round or
        // the final write.
        text = std::move(edited);
    }
    return platform::replaceFileContents(iniPath, *text);
}

bool processorHasSse2() {
#if defined(__x86_64__) || defined(__i386__)
    // The compiler built-in knows this feature name only on x86, hence the guard; elsewhere the
    // answer is no.
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

GeneralPage openGeneralPage(const Preferences& preferences, bool sse2) {
    GeneralPage page;
    page.outputExe = preferences.isOutputExe;
    page.shellMenu = preferences.isShellMenu;
    page.autoPlay = preferences.isAutoPlay;
    page.p4Available = sse2;
    // Without SSE2 the box shows as off even if the preferences say on, and saving the page then
    // stores it as off.
    page.p4 = sse2 && preferences.isP4;
    page.multiThread = preferences.isMultiThread;
    // The list counts from 0 and the preference from 1: 3 threads select item 2. With
    // multithreading off, the first item is shown whatever the stored count.
    page.threadItem =
        page.multiThread ? std::clamp(preferences.multiThreadNum - 1, 0, kThreadItems - 1) : 0;
    page.searchHd = preferences.isSearchHd;
    page.favouriteFolder = preferences.searchFavourFolder;
    page.replayGain = preferences.replayGain;
    return page;
}

PreferenceWrites saveGeneralPage(const GeneralPage& page, Preferences& preferences) {
    preferences.isOutputExe = page.outputExe;
    preferences.isShellMenu = page.shellMenu;
    preferences.isAutoPlay = page.autoPlay;
    preferences.isP4 = page.p4Available && page.p4;
    if (page.multiThread) {
        preferences.multiThreadNum = std::clamp(page.threadItem, 0, kThreadItems - 1) + 1;
        // One thread is the same as no multithreading, so choosing item 0 with the box ticked is
        // stored as off with a count of 1, while item 2 gives 3 and on.
        preferences.isMultiThread = preferences.multiThreadNum != 1;
    } else {
        preferences.isMultiThread = false;
        preferences.multiThreadNum = 1;
    }
    preferences.isSearchHd = page.searchHd;
    PreferenceWrites writes = {{"ISOUTPUTEXE", flag(preferences.isOutputExe)},
                               {"ISSHELLMENU", flag(preferences.isShellMenu)},
                               {"ISAUTOPLAY", flag(preferences.isAutoPlay)},
                               {"ISP4", flag(preferences.isP4)},
                               {"ISMULTHREAD", flag(preferences.isMultiThread)},
                               {"MULTHREADNUM", std::to_string(preferences.multiThreadNum)},
                               {"ISSEARCHHD", flag(preferences.isSearchHd)}};
    // A file that never chose keeps not saying, so older converters see no new key.
    if (page.replayGain != preferences.replayGain) {
        preferences.replayGain = page.replayGain;
        writes.emplace_back("REPLAYGAIN", std::to_string(static_cast<int>(page.replayGain)));
    }
    const FolderSetting folder = folderSetting(page.favouriteFolder);
    // The expanded forms are compared, because the page was opened with the expanded folder. A
    // page saved unchanged therefore leaves a "~" in the file alone, while a real change is
    // written as it was typed.
    if (folder.used != preferences.searchFavourFolder) {
        preferences.searchFavourFolder = folder.used;
        writes.emplace_back("SEARCHFAVOURFOLDER", folder.stored);
    }
    return writes;
}

FormatPage openFormatPage(const Preferences& preferences, TargetType target) {
    return {target, preferences.formatIndex(target), preferences.outputFolder(target)};
}

PreferenceWrites saveFormatPage(const FormatPage& page, Preferences& preferences) {
    PreferenceWrites writes;
    const int entries = static_cast<int>(formatTable(page.target).size());
    // An index outside the table, such as -1 for no selection, is passed over and the old format
    // stays, so the preferences don't take an index the table lacks. For a target with an empty
    // table no index is accepted.
    if (page.format >= 0 && page.format < entries &&
        page.format != preferences.formatIndex(page.target)) {
        preferences.formatIndex(page.target) = page.format;
        writes.emplace_back(targetKeys(page.target).format, std::to_string(page.format));
    }
    const FolderSetting folder = folderSetting(page.folder);
    if (folder.used != preferences.outputFolder(page.target)) {
        preferences.outputFolder(page.target) = folder.used;
        writes.emplace_back(targetKeys(page.target).folder, folder.stored);
    }
    return writes;
}

ScaledPage openScaledPage(const Preferences& preferences, TargetType target) {
    const TargetSettings* settings = preferences.scaledSettings(target);
    // A target without scaled settings still gets its format page, with quality 0 and no pattern.
    if (settings == nullptr) {
        return {openFormatPage(preferences, target), 0, {}};
    }
    return {openFormatPage(preferences, target), settings->quality, settings->namePattern};
}

PreferenceWrites saveScaledPage(const ScaledPage& page, Preferences& preferences) {
    // Format and folder are saved first, so a target without scaled settings returns just these
    // writes.
    PreferenceWrites writes = saveFormatPage(page.format, preferences);
    TargetSettings* settings = preferences.scaledSettings(page.format.target);
    if (settings == nullptr) {
        return writes;
    }
    const TargetKeys keys = targetKeys(page.format.target);
    const auto scale = qualityScale(page.format.target);
    if (scale && page.quality != settings->quality) {
        // The clamped value goes both into the preferences and into the file, so the two agree: on
        // a scale of 0 to 8, a 12 would be kept and written as 8.
        settings->quality = std::clamp(page.quality, scale->lowest, scale->highest);
        writes.emplace_back(keys.quality, std::to_string(settings->quality));
    }
    const std::string pattern(platform::utf8Prefix(page.namePattern, kFolderCharacters));
    if (pattern != settings->namePattern) {
        settings->namePattern = pattern;
        writes.emplace_back(keys.namePattern, pattern);
    }
    return writes;
}

PreferenceWrites saveMp3Vbr(std::optional<int> vbr, Preferences& preferences) {
    const auto scale = qualityScale(TargetType::Mp3);
    if (vbr) {
        // Clamped before the comparison, so a value off the scale that lands on the current one
        // writes nothing.
        vbr = std::clamp(*vbr, scale->lowest, scale->highest);
    }
    if (vbr == preferences.mp3Vbr) {
        return {};
    }
    preferences.mp3Vbr = vbr;
    // Switching VBR off writes an empty text, which mp3VbrFrom reads as no number and so as the
    // constant bit rate.
    return {{kMp3VbrKey, vbr ? std::to_string(*vbr) : std::string()}};
}

RaPage openRaPage(const Preferences& preferences) {
    RaPage page;
    for (std::size_t i = 0; i < kRaAudienceBits.size(); ++i) {
        // Each box stands for one bit: a stored 5 is 1 + 4 and ticks the first and third boxes.
        page.audiences[i] = (preferences.raAudiences & kRaAudienceBits[i]) != 0;
    }
    page.content = std::clamp(preferences.raAudioContent, 0, 3);
    return page;
}

PreferenceWrites saveRaPage(const RaPage& page, Preferences& preferences) {
    int audiences = 0;
    for (std::size_t i = 0; i < kRaAudienceBits.size(); ++i) {
        // Adding works like a bitwise or here, since every value is a different power of two. The
        // sum starts from 0, so bits without a box are not carried over from the old value.
        audiences += page.audiences[i] ? kRaAudienceBits[i] : 0;
    }
    preferences.raAudiences = audiences;
    preferences.raAudioContent = std::clamp(page.content, 0, 3);
    return {{"RATAUDIENCES", std::to_string(preferences.raAudiences)},
            {"RAADOCONTENT", std::to_string(preferences.raAudioContent)}};
}

std::vector<std::string> wmaProfiles() {
    return {"Voice for dial-up modems (28 Kbps)", "Music for dial-up modems (56 Kbps)",
            "Music for ISDN and cable (64 Kbps)", "Near CD quality audio (96 Kbps)",
            "CD quality audio (128 Kbps)"};
}

int wmaProfileBitRate(const std::string& profile) {
    const auto open = profile.find('(');
    int hint = 0;
    if (open != std::string::npos) {
        // Digits are read until the first other character, so "(56 Kbps)" gives 56. The bound of
        // 100000 stops a long run of digits at six, well before an int could overflow. Without a
        // bracket or a digit after it, the hint stays 0 and ends in the default below.
        for (std::size_t i = open + 1;
             i < profile.size() && profile[i] >= '0' && profile[i] <= '9' && hint < 100000; ++i) {
            hint = hint * 10 + (profile[i] - '0');
        }
    }
    switch (hint) {
        case 6:
            return 7;
        case 28:
            return 28;
        case 56:
            return 32;
        case 64:
            return 64;
        case 96:
            return 96;
        default:
            return 128;
    }
}

int wmaProfileIndex(const std::vector<std::string>& profiles, const std::string& stored) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (platform::sameIgnoringAsciiCase(profiles[i], stored)) {
            return static_cast<int>(i);
        }
    }
    // Also the answer for an empty list, so the caller has to check that there is an entry before
    // using the index.
    return 0;
}

PreferenceWrites saveWmaProfile(const std::string& profile, Preferences& preferences) {
    // A name differing only in case counts as the same profile, in line with wmaProfileIndex, so
    // the stored spelling stays.
    if (profile.empty() || platform::sameIgnoringAsciiCase(profile, preferences.outWmaProfile)) {
        return {};
    }
    preferences.outWmaProfile = profile;
    return {{"OUTWMAPROFILE", profile}};
}

ExeNameChoice openExeName(const Preferences& preferences) {
    return {preferences.fileNameStyle, preferences.fixedName, preferences.autoPrefixName,
            preferences.outputPath};
}

// Only the name the chosen style uses is checked; style 0 passes with both names empty.
std::optional<std::string> checkExeName(const ExeNameChoice& choice) {
    if (choice.style == 1 && choice.fixedName.empty()) {
        return "Please specify a file name";
    }
    if (choice.style == 2 && choice.autoPrefix.empty()) {
        return "Please specify an auto name prefix";
    }
    return std::nullopt;
}

PreferenceWrites saveExeName(const ExeNameChoice& choice, Preferences& preferences) {
    preferences.fileNameStyle = std::clamp(choice.style, 0, 2);
    FolderSetting folder = folderSetting(choice.outputPath);
    preferences.outputPath = std::move(folder.used);
    // Only the chosen style's name is taken over. An edit to the other name is dropped, and its
    // old value is what gets written below.
    if (preferences.fileNameStyle == 1) {
        preferences.fixedName = platform::utf8Prefix(choice.fixedName, kNameCharacters);
    } else if (preferences.fileNameStyle == 2) {
        preferences.autoPrefixName = platform::utf8Prefix(choice.autoPrefix, kNameCharacters);
    }
    return {{"FILENAMESTYLE", std::to_string(preferences.fileNameStyle)},
            {"FIXEDNAME", preferences.fixedName},
            {"AUTOPREFINAME", preferences.autoPrefixName},
            {"OUTPUTPATH", std::move(folder.stored)}};
}

}  // namespace sonoxa
