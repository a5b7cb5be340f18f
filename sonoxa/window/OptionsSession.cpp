#include "sonoxa/window/OptionsSession.h"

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
    return OpenGeneralPage(preferences_, ProcessorHasSse2());
}

std::vector<std::string> OptionsSession::wmaProfiles() const {
    return wmaEncoderAvailable_ ? WmaProfiles() : std::vector<std::string>();
}

int OptionsSession::wmaProfileIndex() const {
    return WmaProfileIndex(wmaProfiles(), preferences_.outWmaProfile);
}

bool OptionsSession::saveGeneral(const GeneralPage& page) {
    const bool written = write(SaveGeneralPage(page, preferences_));
    RegisterShellMenu(preferences_, registry_);
    return written;
}

bool OptionsSession::saveFormat(const FormatPage& page) {
    return write(SaveFormatPage(page, preferences_));
}

bool OptionsSession::saveRa(const FormatPage& format, const RaPage& page) {
    PreferenceWrites writes = SaveFormatPage(format, preferences_);
    const PreferenceWrites ra = SaveRaPage(page, preferences_);
    writes.insert(writes.end(), ra.begin(), ra.end());
    return write(writes);
}

bool OptionsSession::saveWma(const FormatPage& format, const std::string& profile) {
    if (!wmaEncoderAvailable_) {
        return true;
    }
    PreferenceWrites writes = SaveFormatPage(format, preferences_);
    const PreferenceWrites chosen = SaveWmaProfile(profile, preferences_);
    writes.insert(writes.end(), chosen.begin(), chosen.end());
    return write(writes);
}

std::optional<std::string> OptionsSession::saveExeName(const ExeNameChoice& choice) {
    if (auto refusal = CheckExeName(choice)) {
        return refusal;
    }
    write(SaveExeName(choice, preferences_));
    return std::nullopt;
}

bool OptionsSession::write(const PreferenceWrites& writes) {
    if (WritePreferences(iniPath_, writes)) {
        return true;
    }
    prompter_.ask(settingsNotSavedMessage(language_, iniPath_.string()));
    return false;
}

}  // namespace sonoxa
