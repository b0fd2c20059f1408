#include "ScaledImages.h"

#include <QFileInfo>
#include <QPixmap>

QString ScaledImagePath(const QString& path, int ratio) {
    const qsizetype dot = path.lastIndexOf('.');
    const qsizetype slash = path.lastIndexOf('/');
    const QString suffix = QStringLiteral("@%1x").arg(ratio);
    if (dot <= slash) return path + suffix;
    return path.left(dot) + suffix + path.mid(dot);
}

std::vector<ScaledImageFile> ScaledImageFiles(const QString& path) {
    std::vector<ScaledImageFile> out;
    for (int ratio : {2, 3}) {
        const QString scaled = ScaledImagePath(path, ratio);
        if (QFileInfo::exists(scaled)) out.push_back({ratio, scaled});
    }
    return out;
}

QIcon StripSliceIcon(const QString& path, const QImage& strip, const QRect& slice) {
    QIcon icon(QPixmap::fromImage(strip.copy(slice)));
    for (const ScaledImageFile& file : ScaledImageFiles(path)) {
        const QImage big(file.path);
        const QRect bigSlice(slice.topLeft() * file.ratio, slice.size() * file.ratio);
        // A larger strip that does not hold the slice would give a cut picture: skip it.
        if (big.isNull() || !big.rect().contains(bigSlice)) continue;
        QPixmap pixmap = QPixmap::fromImage(big.copy(bigSlice));
        pixmap.setDevicePixelRatio(file.ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void AddScaledIconFile(QIcon& icon, const QString& path) {
    icon.addFile(path);
    for (const ScaledImageFile& file : ScaledImageFiles(path)) {
        QPixmap pixmap(file.path);
        if (pixmap.isNull()) continue;
        pixmap.setDevicePixelRatio(file.ratio);
        icon.addPixmap(pixmap);
    }
}
