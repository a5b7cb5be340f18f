#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "sonoxa/settings/OptionPages.h"

namespace sonoxa {

class Prompter;

// The options sheet's work while it is open: each page opened from the preferences and saved
// back into them and the settings file, one atomic write per save. A write that fails is
// said once per save; the values stay in effect for the run. GUI thread.
class OptionsSession {
  public:
    OptionsSession(Preferences& preferences, std::filesystem::path iniPath,
                   platform::RegistryStore& registry, Prompter& prompter, int language,
                   bool wmaEncoderAvailable);

    GeneralPage general() const;
    FormatPage format(TargetType target) const { return openFormatPage(preferences_, target); }
    RaPage ra() const { return openRaPage(preferences_); }
    std::optional<int> mp3Vbr() const { return preferences_.mp3Vbr; }
    ScaledPage scaled(TargetType target) const { return openScaledPage(preferences_, target); }
    // Empty without the WMA encoder: the page then shows and saves nothing.
    std::vector<std::string> wmaProfiles() const;
    int wmaProfileIndex() const;
    ExeNameChoice exeName() const { return openExeName(preferences_); }

    // Each returns false when the settings file could not be written.
    bool saveGeneral(const GeneralPage& page);
    bool saveFormat(const FormatPage& page);
    bool saveMp3(const FormatPage& format, std::optional<int> vbr);
    bool saveRa(const FormatPage& format, const RaPage& page);
    bool saveWma(const FormatPage& format, const std::string& profile);
    // Why the page's naming pattern is refused (the pattern's own fault), saving nothing; none
    // when the page was saved. An empty pattern names targets after their songs.
    std::optional<std::string> saveScaled(const ScaledPage& page);
    // Where the sheet's messages go: the window's prompter, which tests answer.
    Prompter& prompter() { return prompter_; }
    // The message that keeps the dialog open, or none when the choice was stored.
    std::optional<std::string> saveExeName(const ExeNameChoice& choice);

  private:
    bool write(const PreferenceWrites& writes);
    // A format page's writes and its additions' in one write.
    bool writeWithFormat(const FormatPage& format, const PreferenceWrites& additions);

    Preferences& preferences_;
    std::filesystem::path iniPath_;
    platform::RegistryStore& registry_;
    Prompter& prompter_;
    int language_;
    bool wmaEncoderAvailable_;
};

}  // namespace sonoxa
