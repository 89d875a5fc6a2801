/*
 * Checks the tip dialog on a running play screen: how its parts are laid out, and that its check
 * box turns the tips off. Both tests open the dialog through one helper, which switches tips back
 * on and starts the screen. The settings store carries state between the steps, so flags must be
 * written before the screen starts.
 */
#include "PlayScreenFixture.h"

#include "dialogs/DialogBox.h"
#include "dialogs/TipDialog.h"

#include "engine/CheckBox.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

class TipDialogTest : public playtest::PlayScreenTest {
protected:
    DialogBox* openTip() {
        // The fixture's SetUp disables tips, so this must come before start() or no dialog would
        // open. A null result lets the caller's ASSERT_NE stop the test.
        UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
        start();
        step(1);
        TipDialog& tips = screen()->getTipDialog();
        return tips.isShown() ? tips.getDialog() : nullptr;
    }
};

// The chalkboard inside the dialog picture's wooden frame, in fractions of the picture.
constexpr float BOARD_LEFT = 0.04f;
constexpr float BOARD_RIGHT = 0.96f;
// For a picture 800 high the board begins at 60, so a part whose lower edge is at 59 fails.
constexpr float BOARD_BOTTOM = 0.075f;

TEST_F(TipDialogTest, EveryTipLaysItsTextPictureAndCheckBoxOutOnTheBoard) {
    for (int tip = 0; tip < TipDialog::NUM_TIPS; ++tip) {
        // Marks the tips before this one as shown: pass 2 sets HINT1 and HINT2.
        for (int shown = 0; shown < tip; ++shown)
            UserDefault::getInstance().setBoolForKey(("HINT" + std::to_string(shown + 1)).c_str(), true);
        DialogBox* dialog = openTip();
        ASSERT_NE(dialog, nullptr) << tip;
        const float w = dialog->getWidth();
        const float h = dialog->getHeight();
        const Rect box = dialog->getCheckBox()->getBoundingBox();
        const Label* caption = dialog->getLabel2();
        const Rect captionBox = caption->getBoundingBox();
        EXPECT_GE(box.getMinX(), BOARD_LEFT * w) << tip;
        EXPECT_GE(box.getMinY(), BOARD_BOTTOM * h) << "the check box on the rim, tip " << tip;
        EXPECT_GE(captionBox.getMinY(), BOARD_BOTTOM * h) << "its caption on the rim, tip " << tip;
        EXPECT_LE(captionBox.getMaxX(), BOARD_RIGHT * w) << tip;
        EXPECT_GT(captionBox.getMinX(), box.getMaxX()) << "the caption beside its box, tip " << tip;
        EXPECT_NEAR(captionBox.getMidY(), box.getMidY(), 1.0f) << "one row, tip " << tip;
        const Label* text = dialog->getLabel();
        // Measures down from the label's top by the scaled text height, since the label's box may
        // be taller than its text: top 800, height 200, scale 1.5 gives 500.
        const float textBottom =
            text->getBoundingBox().getMaxY() - text->getTextSize().height * text->getScaleY();
        EXPECT_GE(textBottom, dialog->getIcon()->getBoundingBox().getMaxY())
            << "text on the picture, tip " << tip;
        EXPECT_GT(dialog->getIcon()->getBoundingBox().getMinY(), box.getMaxY())
            << "picture on the row, tip " << tip;
        EXPECT_TRUE(dialog->getVeil() && dialog->getVeil()->isEffectivelyVisible())
            << "the board behind is dimmed";
        Director::destroyInstance();
    }
}

TEST_F(TipDialogTest, TickingTheBoxStopsTheTips) {
    DialogBox* dialog = openTip();
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getCheckBox());
    step(1);
    // openTip() stored false, so true here comes from the tap.
    EXPECT_TRUE(UserDefault::getInstance().getBoolForKey("HINTS_DISABLED", false));
    EXPECT_EQ(TipDialog::tipToShow(), TipDialog::NO_TIP);
}

} // namespace
