// The application's resource tables: menus, accelerators, toolbars, the string table, the
// About dialog, icons and version data. Every accessor returns a table built once on first
// use; the images are compiled in as Qt resources under ":/toolbars/" and ":/icons/".
#pragma once

#include "framework/Resources.h"
#include "resources/ids.h"

#include <array>
#include <string>
#include <vector>

namespace res {

// The toolbars in the order the frames create them, and the icons.
inline constexpr std::array<UINT, 5> ToolBarIds = {IDR_MAINFRAME, IDR_BINARY_BAR, IDR_UNARY_BAR,
                                                   IDR_OPERAND_BAR, IDR_FEN_BAR};
inline constexpr std::array<UINT, 2> IconIds = {IDR_MAINFRAME, IDR_BOARDTYPE};
// The pixel sizes of every icon, in the order of IconResource::imagePaths.
inline constexpr std::array<int, 2> IconSizes = {32, 16};

// IDR_MAINFRAME, IDR_BOARDTYPE or IDR_CONSTANTS_MENU; any other number gives an empty menu.
const MenuResource& Menu(UINT id);

// Accelerator table IDR_MAINFRAME.
const AcceleratorResource& Accelerators();

// One of ToolBarIds; any other number gives a toolbar without buttons.
const ToolBarResource& ToolBar(UINT id);

// The string table in ascending number order, and one text of it ("" if there is none).
const std::vector<StringRes>& StringTable();
std::string String(UINT id);

// Dialog IDD_ABOUTBOX.
const DialogResource& AboutDialog();

// One of IconIds, with one image path per IconSizes entry; any other number gives no images.
const IconResource& Icon(UINT id);

const VersionResource& Version();

} // namespace res
