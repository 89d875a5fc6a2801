/*
 * Sends simulated touches to buttons, check boxes and potentiometers in the headless engine and
 * checks the events, values and pictures that result. The fixture writes the pictures first, a
 * test then creates a widget from them, adds a listener that collects events in a vector, and runs
 * the scene before touching. PotentiometerTest builds on the same fixture and adds a dial from 0
 * to 100 with a helper that drags around its centre. Screen points are chosen to fall clearly
 * inside or outside the widget.
 */
#include "support/HeadlessEngine.h"

#include "engine/Button.h"
#include "engine/CheckBox.h"
#include "engine/ControlPotentiometer.h"
#include "engine/MenuItemImage.h"

#include <cmath>

using namespace engine;
using Phase = EventDispatcher::TouchPhase;

namespace {

class WidgetTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // The widgets are created from these files, so they must exist before a test body runs.
        // Their sizes also decide which touch points count as inside.
        for (const char* name : {"normal.png", "pressed.png", "disabled.png", "box.png", "box_pressed.png",
                                 "cross.png", "box_disabled.png", "cross_disabled.png"})
            writePicture(name, 100, 60);
        writePicture("track.png", 200, 200);
        writePicture("progress.png", 200, 200);
        writePicture("thumb.png", 40, 40);
    }
};

TEST_F(WidgetTest, ButtonReportsTouchPhasesAndShowsItsPictures) {
    Button* button = Button::create("normal.png", "pressed.png", "disabled.png");
    button->setPosition(300, 300);
    std::vector<Widget::TouchEventType> events;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType type) { events.push_back(type); });
    runScene(button);
    // The button takes the size of its normal picture, so points 200 units away on both axes are
    // outside it.
    EXPECT_EQ(button->getContentSize(), Size(100, 60));

    touch(Phase::BEGAN, Vec2(300, 300));
    EXPECT_EQ(button->getImageName(), "pressed.png");
    touch(Phase::MOVED, Vec2(310, 305));
    touch(Phase::ENDED, Vec2(310, 305));
    EXPECT_EQ(button->getImageName(), "normal.png");
    EXPECT_EQ(events, (std::vector<Widget::TouchEventType>{Widget::TouchEventType::BEGAN,
                                                           Widget::TouchEventType::MOVED,
                                                           Widget::TouchEventType::ENDED}));

    events.clear(); // released off the button: cancelled, not ended
    touch(Phase::BEGAN, Vec2(300, 300));
    // No MOVED comes before this release, so the end position alone must turn the touch into a
    // cancelled one.
    touch(Phase::ENDED, Vec2(600, 600));
    EXPECT_EQ(events.back(), Widget::TouchEventType::CANCELED);

    events.clear();
    tap(Vec2(500, 500)); // outside
    button->setEnabled(false);
    EXPECT_EQ(button->getImageName(), "disabled.png");
    // Neither tap may leave an event: the first misses the button, the second hits it while it is
    // disabled.
    tap(Vec2(300, 300));
    EXPECT_TRUE(events.empty());
}

// A pulsing button must change on screen: its picture (a child) takes the button's opacity.
TEST_F(WidgetTest, FadingAButtonOrAMenuItemFadesItsPicture) {
    Button* button = Button::create("normal.png", "pressed.png");
    MenuItemImage* item = MenuItemImage::create("normal.png", "pressed.png");
    Node* both = Node::create();
    both->addChild(button);
    both->addChild(item);
    runScene(both);
    for (Node* fading : {static_cast<Node*>(button), static_cast<Node*>(item)}) {
        fading->setOpacity(50);
        // Without this check a widget that has no child would pass the loop below untested.
        ASSERT_FALSE(fading->getChildren().empty());
        for (Node* picture : fading->getChildren())
            EXPECT_EQ(picture->getDisplayedOpacity(), 50) << fading->getClassName();
    }
}

TEST_F(WidgetTest, CheckBoxReportsSelectedAndUnselected) {
    CheckBox* box =
        CheckBox::create("box.png", "box_pressed.png", "cross.png", "box_disabled.png", "cross_disabled.png");
    box->setPosition(200, 200);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](Ref*, CheckBox::EventType type) { events.push_back(type); });
    runScene(box);

    tap(Vec2(200, 200));
    EXPECT_TRUE(box->isSelected());
    tap(Vec2(210, 190));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                        CheckBox::EventType::UNSELECTED}));

    box->setSelected(true); // set by code: no event
    box->setEnabled(false);
    tap(Vec2(200, 200));
    // Still the two events of the taps, so neither setSelected nor the tap on the disabled box
    // added one.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(box->isSelected());
}

class PotentiometerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        dial = ControlPotentiometer::create("track.png", "progress.png", "thumb.png");
        dial->setMinimumValue(0);
        dial->setMaximumValue(100);
        dial->setPosition(500, 500);
        // The value is read from the dial when the event arrives, so values holds the changes in
        // order.
        dial->addTargetWithActionForControlEvents(
            [this](Ref*, Control::EventType) { values.push_back(dial->getValue()); },
            Control::EventType::VALUE_CHANGED);
        runScene(dial);
    }
    // A drag around the centre, from straight up, clockwise by the given degrees in small steps.
    void dragAround(float degrees) {
        const Vec2 centre(500, 500);
        // Sine gives x and cosine gives y, so 0 is straight up and angles run clockwise: at(0) is
        // (500, 580) and at(90) is (580, 500). The radius of 80 stays within the 200-wide track.
        auto at = [&](float angle) {
            const float radians = angle * 3.14159265f / 180.0f;
            return Vec2(centre.x + 80 * std::sin(radians), centre.y + 80 * std::cos(radians));
        };
        touch(Phase::BEGAN, at(0));
        const int steps = 12;
        // Dragging by 90 moves 7.5 degrees per step, small enough that the direction of the turn
        // is never in doubt.
        for (int i = 1; i <= steps; ++i)
            touch(Phase::MOVED, at(degrees * i / steps));
        touch(Phase::ENDED, at(degrees));
    }
    ControlPotentiometer* dial = nullptr;
    std::vector<float> values;
};

TEST_F(PotentiometerTest, DraggingTheThumbAroundTheCentreChangesTheValue) {
    dragAround(90);
    ASSERT_GE(values.size(), 10u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // A full turn covers the range of 100, so 90 of 360 degrees gives 25.
    EXPECT_NEAR(dial->getValue(), 25, 0.1);
    EXPECT_NEAR(dial->getThumbSprite()->getRotation(), 90, 0.5);

    values.clear();
    // The touch starts at the top again, not at the thumb, yet the value goes from 25 to 12.5: the
    // drag turns the dial by 45 degrees from where it stood.
    dragAround(-45); // back anticlockwise
    EXPECT_NEAR(dial->getValue(), 12.5, 0.1);
    EXPECT_FALSE(values.empty());

    // The dial stands at 45 degrees, so turning back by 180 would pass the minimum. The value must
    // stop at 0 and not wrap round to the maximum.
    dragAround(-180); // held at the minimum
    EXPECT_FLOAT_EQ(dial->getValue(), 0);
}

TEST_F(PotentiometerTest, ADisabledPotentiometerReportsNothing) {
    dial->setEnabled(false);
    dragAround(90);
    EXPECT_TRUE(values.empty());
    EXPECT_FLOAT_EQ(dial->getValue(), 0);
}

TEST_F(PotentiometerTest, TouchesOutsideItAreNotClaimed) {
    touch(Phase::BEGAN, Vec2(900, 900));
    touch(Phase::MOVED, Vec2(950, 850));
    touch(Phase::ENDED, Vec2(950, 850));
    EXPECT_TRUE(values.empty());
}

} // namespace
