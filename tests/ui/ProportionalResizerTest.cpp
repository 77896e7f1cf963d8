/*
 * Exercises the resizer on a container designed at 200 by 100 with three children: a label without
 * anchors of its own, a child anchored to all four edges and one anchored to the right and bottom.
 * A test sets the App flags that govern scaling, resizes the container and compares the children's
 * geometry and fonts. The container is a plain widget, so Resize has to call SizAll itself after
 * each change of size.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/App.h"
#include "support/AppFixture.h"
#include "ui/ProportionalResizer.h"

namespace {

class ProportionalResizerTest : public AppFixture {
protected:
    // The children get their geometry and font before Init, which is told that 200 by 100 is the
    // size they were laid out for. A test that adds a child later runs Init again.
    void SetUp() override {
        AppFixture::SetUp();
        container.resize(200, 100);
        label = new QLabel("Chr 1", &container);
        label->setGeometry(10, 20, 40, 10);
        QFont font = label->font();
        font.setPointSizeF(10);
        font.setBold(true);
        label->setFont(font);
        stretched = new QWidget(&container);
        stretched->setGeometry(50, 50, 100, 40);
        pinned = new QWidget(&container);
        pinned->setGeometry(170, 80, 20, 10);
        resizer.Init(&container, 200, 100);
        resizer.SetAnchors(stretched, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
        resizer.SetAnchors(pinned, Qt::RightEdge | Qt::BottomEdge);
    }
    void Resize(int width, int height) {
        container.resize(width, height);
        resizer.SizAll(&container);
    }
    // Scaling needs both flags, a loaded database and the option, and also that the program is not
    // closing.
    void SwitchOn() {
        App::AppLoaded = true;
        App::UseResizeMyControls = true;
    }

    // Members are destroyed in reverse order, so the resizer goes before the container, whose
    // destructor then deletes the children it owns.
    QWidget container;
    QLabel* label = nullptr;
    QWidget* stretched = nullptr;
    QWidget* pinned = nullptr;
    ProportionalResizer resizer;
};

TEST_F(ProportionalResizerTest, AtTwiceTheDesignSizeEveryChildAndFontDoubles) {
    SwitchOn();
    Resize(400, 200);
    EXPECT_FLOAT_EQ(resizer.ratio(), 2.0f);
    EXPECT_EQ(label->geometry(), QRect(20, 40, 80, 20));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 20);
    EXPECT_TRUE(label->font().bold()) << "only the size is scaled";
    EXPECT_EQ(stretched->geometry(), QRect(100, 100, 200, 80));
    EXPECT_EQ(pinned->geometry(), QRect(340, 160, 40, 20));

    // Going back must give the exact design geometry, so repeated resizing may not add up rounding
    // errors.
    Resize(200, 100);
    EXPECT_FLOAT_EQ(resizer.ratio(), 1.0f);
    EXPECT_EQ(label->geometry(), QRect(10, 20, 40, 10));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10);
}

TEST_F(ProportionalResizerTest, UnevenScalesMoveEachAxisAndFontsTakeTheSmallerOne) {
    SwitchOn();
    // The width doubles (400 / 200) while the height grows by 1.5 (150 / 100). The label's x and
    // width go from 10 and 40 to 20 and 80, its y and height from 20 and 10 to 30 and 15, and the
    // font takes the smaller factor: 10 becomes 15 points.
    Resize(400, 150);
    EXPECT_FLOAT_EQ(resizer.ratio(), 1.5f);
    EXPECT_EQ(label->geometry(), QRect(20, 30, 80, 15));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 15);
}

TEST_F(ProportionalResizerTest, WhileSwitchedOffChildrenOnlyFollowTheirAnchors) {
    const struct {
        const char* state;
        bool loaded;
        bool closing;
        bool option;
    } cases[] = {{"no database loaded", false, false, true},
                 {"closing", true, true, true},
                 {"option off", true, false, false}};
    for (const auto& test : cases) {
        App::AppLoaded = test.loaded;
        App::isClosing = test.closing;
        App::UseResizeMyControls = test.option;
        // The container gains 100 in width and 30 in height. The stretched child takes this as
        // size, 100 by 40 becoming 200 by 70; the pinned one takes it as position, 170, 80
        // becoming 270, 110.
        Resize(300, 130);
        EXPECT_FLOAT_EQ(resizer.ratio(), 1.0f) << test.state;
        EXPECT_EQ(label->geometry(), QRect(10, 20, 40, 10)) << test.state;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10) << test.state;
        EXPECT_EQ(stretched->geometry(), QRect(50, 50, 200, 70)) << test.state;
        EXPECT_EQ(pinned->geometry(), QRect(270, 110, 20, 10)) << test.state;
        // Restores the design size, so that each case starts from the same geometry.
        Resize(200, 100);
    }
}

TEST_F(ProportionalResizerTest, AContainerThatAlwaysScalesIgnoresTheOptionOnly) {
    resizer.SetAlwaysScales(true);
    App::AppLoaded = true;
    App::UseResizeMyControls = false;
    Resize(400, 200);
    EXPECT_EQ(label->geometry(), QRect(20, 40, 80, 20));
    App::isClosing = true;
    Resize(200, 100);
    EXPECT_EQ(label->geometry(), QRect(20, 40, 80, 20)) << "not while closing";
}

TEST_F(ProportionalResizerTest, ControlsThatTouchAtTheDesignSizeNeverOverlap) {
    SwitchOn();
    auto* below = new QWidget(&container);
    below->setGeometry(10, 30, 40, 10);  // right under the label
    resizer.Init(&container, 200, 100);
    // At these heights the scaled edges fall between pixels. At 108 the label's top is 21.6 and
    // its height 10.8, while the lower child's top is 32.4: rounding top and height apart gives 22
    // + 11 = 33, one pixel past 32. Rounding the shared edge once keeps them touching.
    for (const int height : {108, 118, 139, 173}) {
        Resize(200, height);
        EXPECT_EQ(label->geometry().bottom() + 1, below->geometry().top()) << height;
    }
}

TEST_F(ProportionalResizerTest, ADesignSizeOfZeroTakesTheContainersSize) {
    ProportionalResizer fromCurrent;
    fromCurrent.Init(&container, 0, 0);
    EXPECT_EQ(fromCurrent.DesignSize(), QSize(200, 100));
}

TEST_F(ProportionalResizerTest, ADeletedChildIsLeftOut) {
    SwitchOn();
    // The label goes after Init has run over the container, so the next resize has to pass over a
    // child that no longer exists.
    delete label;
    Resize(400, 200);
    EXPECT_EQ(stretched->geometry(), QRect(100, 100, 200, 80));
}

}  // namespace
