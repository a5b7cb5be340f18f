#include "sonoxa/window/OptionsSession.h"

#include "sonoxa/settings/ShellMenu.h"
#include "sonoxa/window/Prompter.h"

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
    return wmaEncoderAvailable_ ? wmaProfiles() : std::vector<std::string>();
}

int OptionsSession::wmaProfileIndex() const {
    return wmaProfileIndex(wmaProfiles(), preferences_.outWmaProfile);
}

bool OptionsSession::saveGeneral(const GeneralPage& page) {
    const bool written = write(saveGeneralPage(page, preferences_));
    RegisterShellMenu(preferences_, registry_);
    return written;
}

bool OptionsSession::saveFormat(const FormatPage& page) {
    return write(saveFormatPage(page, preferences_));
}

bool OptionsSession::saveRa(const FormatPage& format, const RaPage& page) {
    PreferenceWrites writes = saveFormatPage(format, preferences_);
    const PreferenceWrites ra = saveRaPage(page, preferences_);
    writes.insert(writes.end(), ra.begin(), ra.end());
    return write(writes);
}

bool OptionsSession::saveWma(const FormatPage& format, const std::string& profile) {
    if (!wmaEncoderAvailable_) {
        return true;
    }
    PreferenceWrites writes = saveFormatPage(format, preferences_);
    const PreferenceWrites chosen = saveWmaProfile(profile, preferences_);
    writes.insert(writes.end(), chosen.begin(), chosen.end());
    return write(writes);
}

std::optional<std::string> OptionsSession::saveExeName(const ExeNameChoice& choice) {
    if (auto refusal = checkExeName(choice)) {
        return refusal;
    }
    write(saveExeName(choice, preferences_));
    return std::nullopt;
}

bool OptionsSession::write(const PreferenceWrites& writes) {
    if (writePreferences(iniPath_, writes)) {
        return true;
    }
    MessageBoxRequest box;
    box.icon = MessageBoxRequest::Icon::Warning;
    if (language_ == 0) {
        box.caption = "Notes";
        box.text = "The settings could not be saved to " + iniPath_.string() +
                   ". They stay in effect until the converter ends.";
    } else {
        box.caption = "注意";
        box.text = "无法保存设置到 " + iniPath_.string() + "。本次运行期间设置仍然有效。";
    }
    prompter_.ask(box);
    return false;
}

}  // namespace sonoxa
