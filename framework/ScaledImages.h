// The larger versions of an image for high-density screens: next to "name.png" the files
// "name@2x.png" and "name@3x.png" hold the same picture drawn at two and three times the
// pixels, and the icons built here carry every version that exists, so Qt picks the one that
// matches the screen's device pixel ratio.
#pragma once

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

// One larger version of an image: its device pixel ratio and its file.
struct ScaledImageFile {
    int ratio = 1;
    QString path;
};

// The path of the version of path for ratio ("@<ratio>x" before the extension).
QString ScaledImagePath(const QString& path, int ratio);

// The versions of path for ratios 2 and 3 that exist, in that order.
std::vector<ScaledImageFile> ScaledImageFiles(const QString& path);

// The image in the file at path. A PNG file (by its name) is read as PNG at once, without
// first asking every installed image plugin whether it reads the file, which loads them all; a file
// that is no PNG after all is read as QImage reads it.
QImage ReadImageFile(const QString& path);

// The icon of the slice of strip (the image at path), with the same slice of each larger
// version of the strip (the slice's rectangle multiplied by the ratio), cut when a picture of
// a ratio above 1 is first asked for.
QIcon StripSliceIcon(const QString& path, const QImage& strip, const QRect& slice);

// The icon of the images at paths (one size each) and their larger versions, none read
// before a picture is first asked for and the larger ones only for a ratio above 1.
QIcon ImageFilesIcon(std::vector<QString> paths);

// Adds the image at path and each of its larger versions to icon.
void AddScaledIconFile(QIcon& icon, const QString& path);
