#pragma once

#include <cstddef>

// Texts the clip maker shows, exactly as users know them (trailing blanks included).
namespace qaj::texts {

inline constexpr const char* kWindowTitle = "QAJ转换工具";
inline constexpr const char* kStep1Button = "第一步: 取Wav音源";
inline constexpr const char* kStep2Button = "第二步: Wav转MP3 ";
inline constexpr const char* kStep3Button = "第三步: 制作QAJ  ";
inline constexpr const char* kStep4Button = "第四步: 完成     ";
inline constexpr const char* kStartTimeLabel = "起始时间:";
inline constexpr const char* kExitButton = "退出";
inline constexpr const char* kPreviewGroup = "预览";
// What a screen reader calls the wizard's read-only fields, which no label names.
inline constexpr const char* kPositionName = "播放位置";
inline constexpr const char* kDurationName = "视频长度";
inline constexpr const char* kStatusName = "当前步骤";
inline constexpr const char* kSourceGroup = "源视频";
inline constexpr const char* kSettingsGroup = "参数设置";
inline constexpr const char* kLeftLabel = "左边距";
inline constexpr const char* kTopLabel = "上边距";
inline constexpr const char* kBottomLabel = "下边距";
inline constexpr const char* kRightLabel = "右边距";
inline constexpr const char* kFilmEditingButton = "制作QAJ电影剪辑";
inline constexpr const char* kStep1Status = "当前:第一步: 取Wav音源";
inline constexpr const char* kStep2Status = "当前:第二步: Wav转MP3";
inline constexpr const char* kStep3Status = "当前:第三步: 正在制作QAJ";
inline constexpr const char* kFilmEditingStatus = "当前: 正在制作QAJ";
inline constexpr const char* kMissingAudioQuestion = "没有转换WAV/MP3,继续吗?";
inline constexpr const char* kFirstWaitingText = "请等待...";
inline constexpr const char* kProgressText = "请等待..";
// Where the progress dots go: after the three characters of 请等待 (UTF-8 bytes).
inline constexpr std::size_t kProgressInsertAt = 9;
inline constexpr const char* kDoneFormat = "  %s  制作完成!!!";
inline constexpr const char* kColourCheckBox = "改变颜色.";
inline constexpr const char* kMonoCheckBox = "电影(单声道)";
inline constexpr const char* kXpCheckBox = "XP 视频处理";

inline constexpr const char* kPlainTitle = "QAJ Tools";
inline constexpr const char* kCreateFileError = "Create File Error!";
inline constexpr const char* kOpenErr = "open err";
inline constexpr const char* kOpenMp3Error = "Open mp3 error";
inline constexpr const char* kOpenMydatError = "Open mydat error";
inline constexpr const char* kCreateQajError = "Crate QAJ error";
// Ours: the MP3 encoder of Step 2 ended with an error.
inline constexpr const char* kEncoderFailedFormat =
    "The MP3 encoder failed (exit %d)\n"
    "MP3编码失败 (退出码 %d)";
// Ours: nothing reached the clip, so no clip is written and the capture stays for another try.
inline constexpr const char* kEmptyClipError =
    "No QAJ: the MP3 or the captured pictures end before the start time\n"
    "没有生成QAJ: MP3或截取的画面在起始时间之前就结束了";
inline constexpr const char* kBitrateWarningFormat = "Warnning %d: %s is not qaj audios files!!";
inline constexpr const char* kErr1 = "err1";
inline constexpr const char* kErr2 = "err2";
inline constexpr const char* kSelectVideoTitle = "Select Vedio Files";
inline constexpr const char* kSaveClipTitle = "Save QAJ Files";
inline constexpr const char* kConnectFormat = "Connect%d";
inline constexpr const char* kWaitFormat = "Wait:%d";
inline constexpr const char* kTimeFormat = "%02d:%02d:%02d";
inline constexpr const char* kSettingsMenuItem = "Set QAJTools(&A)...";
// Not among the historical texts: the merge only understands 96 x 64 records.
inline constexpr const char* kFrameSizeFormat = "Frame size %dx%d: QAJ clips need 96x64";

inline constexpr const char* kVideoFilter =
    "mpg Files(*.mpg;*.dat;*.wmv;*.avi)|*.mpg;*.dat;*.avi;*.wmv|All Files (*.*)|*.*||";
inline constexpr const char* kMp3Filter = "mp3 Files(*.mp3)|*.mp3|All Files (*.*)|*.*||";
inline constexpr const char* kClipFilter = "QAJ Files(*.QAJ)|*.QAJ|All Files (*.*)|*.*||";

}  // namespace qaj::texts
