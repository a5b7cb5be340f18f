/*
 * Opens each option page from the shared preferences and turns a saved page into a list of writes
 * for the settings file. A save first lets the page's own function work on the preferences, then
 * hands the resulting writes to write(), which puts them in the ini file and asks the prompter to
 * report a failure. Scaled pages and exe names are checked before that, so a refused choice
 * changes nothing.
 */
#include "sonoxa/window/OptionsSession.h"

#include <variant>

#include "sonoxa/convert/TargetNamePattern.h"
#include "sonoxa/settings/ShellMenu.h"
#include "sonoxa/window/Prompter.h"
#include "sonoxa/window/WindowMessages.h"

namespace sonoxa {

OptionsSession::OptionsSession(Preferences& preferences, std::filesystem::path iniPath,
                               platform::RegistryStore& registry, Prompter& prompter, int language,
                               bool wmaEncoderAvailable)
    : preferences_(preferences),
      iniPath_(std::move(iniPath)),
      registry_(registry),
      prompter_(prompter),
      language_(language),
      wmaEncoderAvailable_(wmaEncoderAvailable) {}

GeneralPage OptionsSession::general() const {
    return openGeneralPage(preferences_, processorHasSse2());
}

std::vector<std::string> OptionsSession::wmaProfiles() const {
    // The sonoxa:: prefix reaches the free function; the bare name would find this member and call
    // itself without end.
    return wmaEncoderAvailable_ ? sonoxa::wmaProfiles() : std::vector<std::string>();
}

int OptionsSession::wmaProfileIndex() const {
    return sonoxa::wmaProfileIndex(wmaProfiles(), preferences_.outWmaProfile);
}

bool OptionsSession::saveGeneral(const GeneralPage& page) {
    const bool written = write(saveGeneralPage(page, preferences_));
    // Runs even when the file was not written, because the menu follows the preferences in memory.
    // It must come after saveGeneralPage, which works on those preferences.
    RegisterShellMenu(preferences_, registry_);
    return written;
}

bool OptionsSession::saveFormat(const FormatPage& page) {
    return write(saveFormatPage(page, preferences_));
}

bool OptionsSession::saveMp3(const FormatPage& format, std::optional<int> vbr) {
    return writeWithFormat(format, saveMp3Vbr(vbr, preferences_));
}

bool OptionsSession::saveRa(const FormatPage& format, const RaPage& page) {
    return writeWithFormat(format, saveRaPage(page, preferences_));
}

bool OptionsSession::saveWma(const FormatPage& format, const std::string& profile) {
    if (!wmaEncoderAvailable_) {
        // With no encoder there is nothing to store, and that does not count as a failed write.
        return true;
    }
    return writeWithFormat(format, saveWmaProfile(profile, preferences_));
}

std::optional<std::string> OptionsSession::saveScaled(const ScaledPage& page) {
    if (!page.namePattern.empty()) {
        auto parsed = TargetNamePattern::parse(page.namePattern);
        if (auto* fault = std::get_if<std::string>(&parsed)) {
            return std::move(*fault);
        }
    }
    // The result is dropped because write() has already reported a failure; the return value
    // speaks only of the pattern.
    write(saveScaledPage(page, preferences_));
    return std::nullopt;
}

std::optional<std::string> OptionsSession::saveExeName(const ExeNameChoice& choice) {
    if (auto refusal = checkExeName(choice)) {
        return refusal;
    }
    write(sonoxa::saveExeName(choice, preferences_));
    return std::nullopt;
}

bool OptionsSession::writeWithFormat(const FormatPage& format, const PreferenceWrites& additions) {
    PreferenceWrites writes = saveFormatPage(format, preferences_);
    // The additions go behind the format's own writes, and the joined list is written once, so a
    // failure brings up one message rather than two.
    writes.insert(writes.end(), additions.begin(), additions.end());
    return write(writes);
}

bool OptionsSession::write(const PreferenceWrites& writes) {
    if (writePreferences(iniPath_, writes)) {
        return true;
    }
    prompter_.ask(settingsNotSavedMessage(language_, iniPath_.string()));
    return false;
}

}  // namespace sonoxa
