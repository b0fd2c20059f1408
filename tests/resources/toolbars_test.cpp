/*
 * Checks each toolbar's button list against its picture strip, one image file holding the buttons'
 * pictures side by side. Most checks start from imageButtons, which drops the separators, so that
 * a button's index in its result is also the index of its picture in the strip. Placeholders stay
 * in that list because they take up a cell, though a blank one. The tests cover strip sizes,
 * pictures, prompts and the layout of the operand bar.
 */
#include "resources/resources.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QImage load(const std::string& path) { return QImage(QString::fromStdString(path)); }

// Both ids count, the repeated filler and the one that closes the row; the tests exempt them from
// the rules for pictures and prompts.
bool isPlaceholder(UINT cmd) {
    return cmd == ID_OPERAND_PLACEHOLDER || cmd == ID_OPERAND_PLACEHOLDER_END;
}

// The buttons that carry an image, in strip order.
std::vector<UINT> imageButtons(const ToolBarResource& bar) {
    std::vector<UINT> out;
    for (UINT cmd : bar.buttons)
        if (cmd != ID_SEPARATOR) out.push_back(cmd);
    return out;
}

TEST(ToolBars, StripsHoldOneImageOfTheStatedSizePerButton) {
    struct Expected {
        UINT id;
        int width, height, images;
    };
    const Expected expected[] = {
        {IDR_MAINFRAME, 17, 17, 8},    {IDR_BINARY_BAR, 16, 15, 11}, {IDR_UNARY_BAR, 16, 15, 18},
        {IDR_OPERAND_BAR, 16, 16, 24}, {IDR_FEN_BAR, 17, 16, 11},
    };
    ASSERT_EQ(std::size(expected), res::ToolBarIds.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE("toolbar " + std::to_string(e.id));
        const ToolBarResource& bar = res::ToolBar(e.id);
        EXPECT_EQ(bar.id, e.id);
        EXPECT_EQ(bar.imageWidth, e.width);
        EXPECT_EQ(bar.imageHeight, e.height);
        EXPECT_EQ(bar.imagePath, ":/toolbars/" + std::to_string(e.id) + ".png");
        EXPECT_EQ(static_cast<int>(imageButtons(bar).size()), e.images);

        const QImage strip = load(bar.imagePath);
        ASSERT_FALSE(strip.isNull());
        // Exact width, with no gap between pictures: 11 images of 16 pixels make a strip of 176.
        EXPECT_EQ(strip.width(), e.images * e.width);
        EXPECT_EQ(strip.height(), e.height);
    }
    EXPECT_TRUE(res::ToolBar(12345).buttons.empty());
}

// Two buttons of different commands never share a picture, and only the combobox
// placeholders are left empty.
TEST(ToolBars, EveryCommandHasItsOwnPicture) {
    for (UINT id : res::ToolBarIds) {
        const ToolBarResource& bar = res::ToolBar(id);
        const std::vector<UINT> buttons = imageButtons(bar);
        const QImage strip = load(bar.imagePath);
        ASSERT_FALSE(strip.isNull());
        std::vector<QImage> images;
        // Cuts the strip into cells: with a width of 16, picture 2 starts at x = 32. The cells are
        // converted to the format of blank, since QImage's == does not match images of different
        // formats.
        for (size_t k = 0; k < buttons.size(); ++k)
            images.push_back(
                strip.copy(static_cast<int>(k) * bar.imageWidth, 0, bar.imageWidth, bar.imageHeight)
                    .convertToFormat(QImage::Format_ARGB32));
        const QImage blank = [&] {
            QImage b(bar.imageWidth, bar.imageHeight, QImage::Format_ARGB32);
            // A new QImage has uninitialised pixels, so it must be filled before it can serve as
            // the blank cell.
            b.fill(Qt::transparent);
            return b;
        }();
        for (size_t a = 0; a < buttons.size(); ++a) {
            SCOPED_TRACE("toolbar " + std::to_string(id) + " button " + std::to_string(buttons[a]));
            EXPECT_EQ(images[a] == blank, isPlaceholder(buttons[a]));
            // Looks at each pair once. Equal pictures are accepted for a repeated command and for
            // two placeholders, whose ids may differ although both cells are blank.
            for (size_t b = a + 1; b < buttons.size(); ++b)
                if (buttons[a] != buttons[b] &&
                    !(isPlaceholder(buttons[a]) && isPlaceholder(buttons[b]))) {
                    EXPECT_NE(images[a], images[b]) << "same picture as " << buttons[b];
                }
        }
    }
}

TEST(ToolBars, ButtonsHaveAPromptAndTooltipAndAppearOnce) {
    for (UINT id : res::ToolBarIds) {
        std::vector<UINT> seen;
        for (UINT cmd : imageButtons(res::ToolBar(id))) {
            SCOPED_TRACE("toolbar " + std::to_string(id) + " button " + std::to_string(cmd));
            // The placeholder id repeats within the operand bar, so it must be skipped before the
            // check for duplicates.
            if (isPlaceholder(cmd)) continue;
            EXPECT_FALSE(res::String(cmd).empty());
            EXPECT_EQ(std::count(seen.begin(), seen.end(), cmd), 0);
            seen.push_back(cmd);
        }
    }
}

TEST(ToolBars, OperandBarHasEightPlaceholdersBetweenComboAndEnd) {
    const std::vector<UINT> b = imageButtons(res::ToolBar(IDR_OPERAND_BAR));
    const auto combo = std::find(b.begin(), b.end(), IDC_OPERAND_COMBO);
    ASSERT_NE(combo, b.end());
    // The combobox at offset 0, eight placeholders at 1 to 8 and the end marker at 9 make ten
    // entries; the check comes first because combo + 9 is dereferenced below.
    ASSERT_GE(b.end() - combo, 10);
    EXPECT_EQ(std::count(combo + 1, combo + 9, ID_OPERAND_PLACEHOLDER), 8);
    EXPECT_EQ(*(combo + 9), ID_OPERAND_PLACEHOLDER_END);
}

} // namespace
