// Writes the theme icons: make_icons DIR puts DIR/<n>x<n>/apps/NAME.png for each size and
// DIR/scalable/apps/NAME.svg in place.
#include "icon.h"

#include <QDir>

#include <cstdio>
#include <fstream>
#include <string>

// Saves a picture as PNG for each size and then writes the SVG text, making directories as it
// goes. Wrong usage returns 2; the first failure returns 1 and leaves the files already written in
// place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons DIR NAME\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString sub = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        if (!QDir().mkpath(sub) || !icon::Picture(size).save(sub + "/" + name + ".png", "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(sub));
            return 1;
        }
    }
    const QString sub = dir + "/scalable/apps";
    std::ofstream svg;
    if (QDir().mkpath(sub)) svg.open((sub + "/" + name + ".svg").toStdString());
    // If mkpath failed, the stream was never opened and the insertion fails too, so one check
    // covers both.
    if (!(svg << icon::Svg())) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(sub));
        return 1;
    }
    return 0;
}
