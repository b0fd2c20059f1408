// The pictures of the toolbar buttons and of the two icons.
#pragma once

#include "canvas.h"
#include "resources/ids.h"

namespace art {

// The picture of the toolbar button of cmd, w x h pixels; throws for a command without one.
Canvas ButtonPicture(UINT cmd, int w, int h);

// The application (IDR_MAINFRAME) or document (IDR_BOARDTYPE) icon, size x size pixels.
Canvas IconPicture(UINT id, int size);

} // namespace art
