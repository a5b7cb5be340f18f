#include "components/album_player/AlbumTexts.h"

namespace melbrix {

AlbumTexts albumTexts(bool simplifiedChinese) {
    if (simplifiedChinese) {
        return {QStringLiteral("专辑"), QStringLiteral("播放"),   QStringLiteral("暂停"),
                QStringLiteral("停止"), QStringLiteral("上一首"), QStringLiteral("下一首")};
    }
    return {QStringLiteral("Album"), QStringLiteral("Play"),     QStringLiteral("Pause"),
            QStringLiteral("Stop"),  QStringLiteral("Previous"), QStringLiteral("Next")};
}

}  // namespace melbrix
