// The style's standard icons (the tool bars' and the menu bar's extension arrows, the
// sub-window's title buttons) made when a picture of one is first asked for: the style reads
// several image files for each when it is asked, and most of them are never shown.
//
// Contract:
// - The icons draw exactly what the style's own give, at every size and pixel ratio.
// - Only the icons that the style draws from its own pictures are deferred; the others are
//   the style's own, so a null icon stays null.
#pragma once

#include <QProxyStyle>

class LazyStandardIconStyle : public QProxyStyle {
public:
    // Takes ownership of base, as QProxyStyle does.
    explicit LazyStandardIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Whether icon is one of those made late.
    static bool IsDeferred(StandardPixmap icon);
};

// Gives the application a copy of its style that makes its standard icons late.
void InstallLazyStandardIcons();
