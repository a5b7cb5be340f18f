#pragma once

// Folder and file names of the installed programs, relative to the application folder or the
// user's folders, so every program spells its companions alike.
namespace platform::layout {

// The clip maker and its MP3 encoder.
inline constexpr const char* kClipMakerSettings = "QAJTools.ini";
// Its folder under $XDG_CONFIG_HOME, for a settings file it cannot keep beside itself.
inline constexpr const char* kClipMakerUserFolder = "QAJTools";
inline constexpr const char* kEncoderFolder = "wav2mp3";
inline constexpr const char* kEncoderProgram = "Tools2";
// The working folder in the home folder ("C:\QAJ"), and the variable that names another.
inline constexpr const char* kWorkingFolderName = "QAJ";
inline constexpr const char* kWorkingFolderVariable = "QAJ_WORKDIR";

// The converter, its settings, engine, decoders and skins.
inline constexpr const char* kConverterFolder = "Dav2idi";
inline constexpr const char* kConverterProgram = "Sonoxa";
inline constexpr const char* kConverterSettings = "sonoxa.ini";
// Its desktop entry, "sonoxa.desktop", by the name the desktop knows it by.
inline constexpr const char* kConverterDesktopEntry = "sonoxa";
inline constexpr const char* kEngineServer = "XevoSvr";
inline constexpr const char* kPluginFolder = "DllFile";
inline constexpr const char* kSkinFolder = "SKINS";
// The preview's sound output, in the plug-in folder.
inline constexpr const char* kOutputLibrary = "Plonka.so";
// The self-playing album's stub, its player and the player's libraries for RA and DAC albums.
inline constexpr const char* kAlbumStub = "Kalpo";
inline constexpr const char* kAlbumPlayer = "Melbrix";
inline constexpr const char* kRaAlbumLibrary = "Frisko.so";
inline constexpr const char* kDacAlbumLibrary = "Wemba.so";
inline constexpr const char* kDacDecoderLibrary = "Yostra.so";
// Where targets go when no output folder can be used; the spelling is the installed one.
inline constexpr const char* kFallbackOutputFolder = "My Musilc";
// The converter's folder under $XDG_CONFIG_HOME and $XDG_DATA_HOME, and the system folder in
// the latter where the Real runtime is installed.
inline constexpr const char* kConverterUserFolder = "Sonoxa";
inline constexpr const char* kSystemFolder = "System";

// The Real codec libraries in the converter's folder.
inline constexpr const char* kRealRegistryLibrary = "Trevla.so";
inline constexpr const char* kRealPluginLibrary = "TESMORA.so";
inline constexpr const char* kRealCodecFolder = "CODEC";
inline constexpr const char* kRealCodecLibrary = "GorvixReal.so";
inline constexpr const char* kRealRuntime = "PNCRT.so";
inline constexpr const char* kRealRuntimeFolder = "windows/System";

}  // namespace platform::layout
