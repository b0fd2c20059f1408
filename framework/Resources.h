// The shapes of the resource tables that an application hands to the framework: menus,
// accelerators, toolbars, the string table, dialog templates, icons and version data.
// The framework reads these tables; the application's resources/ folder fills them.
#pragma once

#include "WinTypes.h"

#include <string>
#include <vector>

// One menu entry: an item (id != 0), a separator (text empty, id 0, no children) or a
// popup (children). Menu texts use '&' before the mnemonic, "&&" for a literal '&' and
// '\t' before the shortcut text.
struct MenuRes {
    std::string text;
    UINT id = 0;
    std::vector<MenuRes> children;

    static MenuRes Item(std::string t, UINT i) { return {std::move(t), i, {}}; }
    static MenuRes Separator() { return {}; }
    static MenuRes Popup(std::string t, std::vector<MenuRes> c) {
        return {std::move(t), 0, std::move(c)};
    }
    bool IsSeparator() const { return id == 0 && children.empty() && text.empty(); }
    bool IsPopup() const { return !children.empty(); }
};

// A menu resource: its number and its top-level popups.
struct MenuResource {
    UINT id = 0;
    std::vector<MenuRes> popups;
};

// One accelerator: with FVIRTKEY, key is a virtual-key code matched with exactly the
// FSHIFT, FCONTROL and FALT flags given; without it, key is a typed character matched
// case-sensitively.
struct AccelRes {
    std::uint8_t flags = 0;
    WORD key = 0;
    WORD cmd = 0;
};

struct AcceleratorResource {
    UINT id = 0;
    std::vector<AccelRes> entries;
};

// A toolbar: the buttons' command numbers in order, ID_SEPARATOR (0) for a separator, and
// the Qt resource path of the image strip that holds one image per non-separator button,
// left to right, each imageWidth x imageHeight pixels.
struct ToolBarResource {
    UINT id = 0;
    int imageWidth = 16;
    int imageHeight = 15;
    std::vector<UINT> buttons;
    std::string imagePath;
};

// One string-table entry. For a command, the text before '\n' is the status-bar prompt
// and the text after it the tooltip.
struct StringRes {
    UINT id = 0;
    std::string text;
};

enum class ControlKind { DefPushButton, PushButton, Icon, Static, Edit };

// A dialog control in dialog units; style bits of the edit control are given as flags.
struct DialogControlRes {
    ControlKind kind = ControlKind::Static;
    std::string text; // a button or static text; for an icon, the Qt resource path
    UINT id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    bool readOnly = false, multiLine = false, vScroll = false, border = false, tabStop = false,
         autoHScroll = false, staticEdge = false;
};

struct DialogResource {
    UINT id = 0;
    std::string caption;
    std::string fontFace;
    int fontPointSize = 8;
    int cx = 0, cy = 0; // dialog units
    std::vector<DialogControlRes> controls;
};

// An icon in its sizes, as Qt resource paths of PNG images.
struct IconResource {
    UINT id = 0;
    std::vector<std::string> imagePaths;
};

struct VersionResource {
    std::string fileVersion, productVersion, language, fileDescription, internalName, productName;
};
