#include "ScaledImages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QObject>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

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

QImage ReadImageFile(const QString& path) {
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return QImage(path);
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // A file named .png that holds another format is still read as the plugins see it.
    return image.isNull() ? QImage(path) : image;
}

namespace {

// Adds the picture in the file at path to icon, as QIcon::addFile does, but a PNG file
// without the plugins' probing (see ReadImageFile).
void addImageFile(QIcon& icon, const QString& path) {
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        icon.addFile(path);
        return;
    }
    const QImage image = ReadImageFile(path);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
}

struct ScaledStrip {
    int ratio = 1;
    QImage image;
};

// Returns the larger versions of the strip at path, read once for the whole program: a bar
// slices its strip once per button, and reading the files again for each button made the
// start-up take several times longer.
const std::vector<ScaledStrip>& scaledStrips(const QString& path) {
    struct StripCache : QObject {
        std::map<QString, std::vector<ScaledStrip>> strips;
    };
    // The cache goes with the application object, so no image outlives it.
    static QPointer<StripCache> cache;
    if (!cache) {
        cache = new StripCache;
        cache->setParent(QCoreApplication::instance());
    }
    auto it = cache->strips.find(path);
    if (it == cache->strips.end()) {
        std::vector<ScaledStrip> strips;
        for (const ScaledImageFile& file : ScaledImageFiles(path)) {
            QImage image = ReadImageFile(file.path);
            if (!image.isNull()) strips.push_back({file.ratio, std::move(image)});
        }
        it = cache->strips.emplace(path, std::move(strips)).first;
    }
    return it->second;
}

// An icon whose pictures for ratios above 1 are made only when a screen of a higher pixel
// ratio first asks for one, so a program on ordinary screens never reads the larger files.
// Subclasses give the ratio-1 pictures and add the larger ones.
class LazyScaledEngine : public QIconEngine {
public:
    bool isNull() override { return small().isNull(); }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return small().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return small().availableSizes(mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        iconFor(painter->device()->devicePixelRatio())
            .paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return small().pixmap(size, 1.0, mode, state);
    }
    // Receives the size in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return iconFor(scale).pixmap(size / scale, scale, mode, state);
    }
    void virtual_hook(int id, void* data) override {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto* arg = static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            arg->pixmap = scaledPixmap(arg->size, arg->mode, arg->state, arg->scale);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

protected:
    virtual const QIcon& small() = 0;
    virtual void addLarger(QIcon& icon) const = 0;

    const QIcon& iconFor(qreal scale) {
        if (scale <= 1.0) return small();
        if (!m_all) {
            m_all = small();
            addLarger(*m_all);
        }
        return *m_all;
    }

private:
    std::optional<QIcon> m_all; // with the larger versions, made at the first request for one
};

// The icon of one slice of a strip.
class StripSliceEngine : public LazyScaledEngine {
public:
    StripSliceEngine(QString path, const QImage& strip, const QRect& slice)
        : m_path(std::move(path)), m_slice(slice), m_small(QPixmap::fromImage(strip.copy(slice))) {}

    QIconEngine* clone() const override { return new StripSliceEngine(*this); }
    QString key() const override { return QStringLiteral("StripSlice"); }

protected:
    const QIcon& small() override { return m_small; }
    void addLarger(QIcon& icon) const override {
        for (const ScaledStrip& big : scaledStrips(m_path)) {
            const QRect bigSlice(m_slice.topLeft() * big.ratio, m_slice.size() * big.ratio);
            // A larger strip that does not hold the slice would give a cut picture.
            if (!big.image.rect().contains(bigSlice)) continue;
            QPixmap pixmap = QPixmap::fromImage(big.image.copy(bigSlice));
            pixmap.setDevicePixelRatio(big.ratio);
            icon.addPixmap(pixmap);
        }
    }

private:
    StripSliceEngine(const StripSliceEngine&) = default;

    QString m_path;
    QRect m_slice;
    QIcon m_small;
};

// The icon of image files, each file one size: nothing is read before a picture is asked for.
class ImageFilesEngine : public LazyScaledEngine {
public:
    explicit ImageFilesEngine(std::vector<QString> paths) : m_paths(std::move(paths)) {}

    QIconEngine* clone() const override { return new ImageFilesEngine(*this); }
    QString key() const override { return QStringLiteral("ImageFiles"); }
    // Answers from the files' presence until they are read, as widgets ask often before
    // the first picture.
    bool isNull() override {
        if (m_small) return m_small->isNull();
        if (!m_present)
            m_present = std::any_of(m_paths.begin(), m_paths.end(),
                                    [](const QString& path) { return QFileInfo::exists(path); });
        return !*m_present;
    }
    // Lists the sizes of every file, the larger versions too, as the window system reads
    // them from the file headers, without decoding a picture.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const QString& path : m_paths) {
            sizes.append(QImageReader(path).size());
            for (const ScaledImageFile& file : ScaledImageFiles(path))
                sizes.append(QImageReader(file.path).size());
        }
        sizes.removeAll(QSize(-1, -1));
        return sizes;
    }
    // Sizes beyond the ratio-1 files come from the larger versions, as they did when the
    // icon held every file.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return iconForSize(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return iconForSize(size).pixmap(size, 1.0, mode, state);
    }

protected:
    const QIcon& small() override {
        if (!m_small) {
            m_small.emplace();
            for (const QString& path : m_paths)
                addImageFile(*m_small, path);
        }
        return *m_small;
    }
    void addLarger(QIcon& icon) const override {
        for (const QString& path : m_paths)
            for (const ScaledImageFile& file : ScaledImageFiles(path)) {
                QPixmap pixmap(file.path);
                if (pixmap.isNull()) continue;
                pixmap.setDevicePixelRatio(file.ratio);
                icon.addPixmap(pixmap);
            }
    }

private:
    ImageFilesEngine(const ImageFilesEngine&) = default;

    const QIcon& iconForSize(const QSize& size) {
        QSize largest;
        for (const QSize& s : small().availableSizes())
            largest = largest.expandedTo(s);
        return size.width() <= largest.width() && size.height() <= largest.height() ? small()
                                                                                    : iconFor(2.0);
    }

    std::vector<QString> m_paths;
    std::optional<QIcon> m_small;
    std::optional<bool> m_present; // whether one of the files exists, until they are read
};

} // namespace

QIcon StripSliceIcon(const QString& path, const QImage& strip, const QRect& slice) {
    return QIcon(new StripSliceEngine(path, strip, slice));
}

QIcon ImageFilesIcon(std::vector<QString> paths) {
    return QIcon(new ImageFilesEngine(std::move(paths)));
}

void AddScaledIconFile(QIcon& icon, const QString& path) {
    addImageFile(icon, path);
    for (const ScaledImageFile& file : ScaledImageFiles(path)) {
        QPixmap pixmap(file.path);
        if (pixmap.isNull()) continue;
        pixmap.setDevicePixelRatio(file.ratio);
        icon.addPixmap(pixmap);
    }
}
