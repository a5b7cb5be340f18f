#pragma once

namespace sonoxa::cmd {

// Command numbers of the converter's window that the skin's buttons and sliders carry.
inline constexpr int kAddFiles = 50050;
inline constexpr int kSearch = 50051;
inline constexpr int kOpenList = 50052;
inline constexpr int kSaveList = 50053;
inline constexpr int kOptions = 50054;
inline constexpr int kHelp = 50055;
inline constexpr int kToWav = 50056;
inline constexpr int kToMp3 = 50057;
inline constexpr int kToRa = 50058;
inline constexpr int kToWma = 50059;
inline constexpr int kToDac = 50060;
inline constexpr int kPlayPause = 50062;
inline constexpr int kStop = 50063;
inline constexpr int kPrevious = 50064;
inline constexpr int kNext = 50065;
inline constexpr int kSound = 50066;
inline constexpr int kContinuePlay = 50067;
inline constexpr int kStopConversion = 50068;
inline constexpr int kMinimize = 50069;
inline constexpr int kClose = 50070;
inline constexpr int kShowSongList = 50071;
inline constexpr int kShowUrlList = 50072;
// Shows the language menu (Chinese, English).
inline constexpr int kLanguageMenu = 50073;
inline constexpr int kPositionSlider = 51000;
inline constexpr int kVolumeSlider = 51001;
inline constexpr int kProgressSlider = 51002;
// Items of the lists' right-click menu.
inline constexpr int kPlaySelected = 40014;
inline constexpr int kEditSong = 40015;
inline constexpr int kDeleteSelected = 40016;
inline constexpr int kClearList = 40017;
// Posted by the last pool worker of a batch when it ends.
inline constexpr int kConversionEnded = 51007;
inline constexpr int kSeekBack = 51008;
inline constexpr int kSeekForward = 51009;
// Targets beside the skin's five, from the right-click menu and the window menu's "More
// formats".
inline constexpr int kToFlac = 51010;
inline constexpr int kToAlac = 51011;
inline constexpr int kToOpus = 51012;
inline constexpr int kToVorbis = 51013;
inline constexpr int kToAac = 51014;

// The keyboard walks 50050 ... 50068: the skin's BUTTON0 ... BUTTON18 carry them in order.
inline constexpr int kFirstWalkedButton = kAddFiles;
inline constexpr int kLastWalkedButton = kStopConversion;

}  // namespace sonoxa::cmd
