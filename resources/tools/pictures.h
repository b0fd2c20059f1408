// The pictures of the toolbar buttons and of the two icons.
#pragma once

#include "canvas.h"
#include "resources/ids.h"

namespace art {

// The picture of the toolbar button of cmd, w x h logical pixels at the given device pixel
// ratio; throws for a command without one.
Canvas ButtonPicture(UINT cmd, int w, int h, int scale = 1);

// The application (IDR_MAINFRAME) or document (IDR_BOARDTYPE) icon, size x size logical
// pixels at the given device pixel ratio.
Canvas IconPicture(UINT id, int size, int scale = 1);

} // namespace art
