/*
 * Sends synthetic hover, press and click events to the custom widgets and reads back the fonts,
 * colours, geometry and status text they leave. A table of factories lets the two hover tests run
 * the same steps over different kinds of control, while the other tests build their widgets by
 * hand. Help text travels from a hovered control to the installed MainLink, which is a small
 * recorder in the fixture tests and a real Main window in the secondary-window test. That link is
 * shared through a static call, so it is installed before the hovering and cleared before its
 * target goes away.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <functional>
#include <memory>

#include "app/App.h"
#include "support/AppFixture.h"
#include "ui/CustomBevelButton.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTab.h"
#include "ui/CustomTextField.h"
#include "ui/FittedLabel.h"
#include "ui/Main.h"
#include "ui/RectangleShape.h"
#include "ui/TabContainer.h"
#include "ui/UiEvents.h"

namespace {

const QColor kHoverBorder{0x09, 0x44, 0x6B};

// Stands in for the main window's status line.
class StatusLine : public MainLink {
public:
    // Installing here and clearing in the destructor ties the link to this object's lifetime, so
    // it is not left pointing at a destroyed recorder.
    StatusLine() { Install(this); }
    ~StatusLine() override { Install(nullptr); }
    void SetStatus(const QString& value) override { text = value; }
    QString text = "Idle";
};

// One control of the family: how to make it and give it help text, and whether
// its caption turns bold while hovered.
struct ControlKind {
    const char* name;
    // Returns a widget without a parent, so the caller owns it; the tests put it in a unique_ptr.
    std::function<QWidget*(const QString& help)> make;
    // Left empty for a kind whose caption does not turn bold. Test it before calling, because
    // calling an empty std::function throws.
    std::function<bool(QWidget*)> captionBold;
};

bool OwnFontBold(QWidget* control) {
    return control->font().bold();
}

const ControlKind kControls[] = {
    {"CustomButton",
     [](const QString& help) {
         auto* button = new CustomButton;
         // This entry passes its help through Qt's tool tip, where the others call SetHelp.
         button->setToolTip(help);
         return button;
     },
     [](QWidget* control) {
         // The cast holds because the widget comes from the make function of the same entry. The
         // bold font sits on the inner label, so OwnFontBold would look at the wrong widget.
         return static_cast<CustomButton*>(control)->lblCaption->font().bold();
     }},
    {"TabContainer",
     [](const QString& help) {
         auto* tab = new TabContainer;
         tab->SetHelp(help);
         return tab;
     },
     nullptr},
    {"CustomLabelAction",
     [](const QString& help) {
         auto* label = new CustomLabelAction("Link");
         label->SetHelp(help);
         return label;
     },
     &OwnFontBold},
    {"CustomCheckBox",
     [](const QString& help) {
         auto* box = new CustomCheckBox("Hidden");
         box->SetHelp(help);
         return box;
     },
     &OwnFontBold},
    {"CustomBevelButton",
     [](const QString& help) {
         auto* button = new CustomBevelButton("Delete All Segments");
         button->SetHelp(help);
         return button;
     },
     &OwnFontBold},
    {"CustomTextField",
     [](const QString& help) {
         auto* field = new CustomTextField;
         field->SetHelp(help);
         return field;
     },
     nullptr},
    {"CustomRadioButton",
     [](const QString& help) {
         auto* radio = new CustomRadioButton("Paternal");
         radio->SetHelp(help);
         return radio;
     },
     nullptr},
};

class CustomControlsTest : public AppFixture {
protected:
    // As a member it is built after the AppFixture base and destroyed before it, and googletest
    // creates a fresh fixture for each test.
    StatusLine status;
};

TEST_F(CustomControlsTest, HoverHelpStandsInTheStatusLineUntilTheMouseLeaves) {
    for (const ControlKind& kind : kControls) {
        std::unique_ptr<QWidget> control(kind.make("Save the relative"));
        // A seed that is neither the help nor the credit line proves that both Enter and Leave
        // write.
        status.text = "Processed 10 of 20";
        UiEvents::Enter(control.get());
        EXPECT_EQ(status.text, "Save the relative") << kind.name;
        UiEvents::Leave(control.get());
        // Leaving writes the credit line and does not bring back the earlier text: "Processed 10
        // of 20", then the help, then App::CreditLine().
        EXPECT_EQ(status.text, App::CreditLine()) << kind.name;
    }
}

TEST_F(CustomControlsTest, WithoutHelpTheStatusLineStaysButTheCaptionStillTurnsBold) {
    for (const ControlKind& kind : kControls) {
        std::unique_ptr<QWidget> control(kind.make({}));
        status.text = "Processed 10 of 20";
        UiEvents::Enter(control.get());
        EXPECT_EQ(status.text, "Processed 10 of 20") << kind.name;
        if (kind.captionBold) {
            EXPECT_TRUE(kind.captionBold(control.get())) << kind.name;
        } else {
            EXPECT_FALSE(OwnFontBold(control.get())) << kind.name;
        }
        UiEvents::Leave(control.get());
        // Without help, leaving must not write the credit line either, so a progress text survives
        // the mouse passing over a control.
        EXPECT_EQ(status.text, "Processed 10 of 20") << kind.name;
        if (kind.captionBold) {
            EXPECT_FALSE(kind.captionBold(control.get())) << kind.name;
        }
    }
}

TEST_F(CustomControlsTest, AButtonDarkensItsBorderWhileHoveredAndRestoresItsOwnColours) {
    CustomButton button;
    EXPECT_EQ(button.TopLeft(), QColor(0x2C, 0x58, 0x58));
    EXPECT_EQ(button.BottomRight(), QColor(0x40, 0x80, 0x80));
    EXPECT_EQ(button.CaptionBackground->FillColor(), QColor(0xE2, 0xE2, 0xE2));
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    // These are the two default colours swapped. A Leave that restored the defaults instead of the
    // button's own colours would therefore fail below.
    button.SetTopLeft(QColor(0x40, 0x80, 0x80));
    button.SetBottomRight(QColor(0x2C, 0x58, 0x58));
    UiEvents::Enter(&button);
    EXPECT_EQ(button.CaptionBackground->TopLeftColor(), kHoverBorder);
    EXPECT_EQ(button.CaptionBackground->BottomRightColor(), kHoverBorder);
    UiEvents::Leave(&button);
    EXPECT_EQ(button.CaptionBackground->TopLeftColor(), QColor(0x40, 0x80, 0x80));
    EXPECT_EQ(button.CaptionBackground->BottomRightColor(), QColor(0x2C, 0x58, 0x58));
}

TEST_F(CustomControlsTest, ATabContainerRestsDarkerAfterItsFirstHover) {
    TabContainer tab;
    EXPECT_EQ(tab.CaptionBackground->FillColor(), QColor(0x4B, 0x96, 0x96));
    EXPECT_TRUE(tab.lblCaption->font().bold());
    UiEvents::Enter(&tab);
    EXPECT_EQ(tab.CaptionBackground->FillColor(), QColor(0x2C, 0x58, 0x58));
    UiEvents::Leave(&tab);
    // The fill goes from 4B9696 to 2C5858 under the mouse and then to 408080, so the starting
    // colour does not come back.
    EXPECT_EQ(tab.CaptionBackground->FillColor(), QColor(0x40, 0x80, 0x80));
}

TEST_F(CustomControlsTest, ATabFaceHasTheDoubleBorderOfTheTabContainerColours) {
    CustomTab fresh;
    EXPECT_EQ(fresh.size(), QSize(120, 25));
    EXPECT_EQ(fresh.BorderWidth(), 2);
    EXPECT_EQ(fresh.TopLeftColor(), QColor(0x35, 0x6A, 0x6A));
    EXPECT_EQ(fresh.BottomRightColor(), QColor(0xA5, 0xD6, 0xC6));
    EXPECT_EQ(fresh.FillColor(), App::ColorLightGrey);
    const QImage face = fresh.grab().toImage();
    // With a width of 120 and a border of 2, the border covers columns 0 to 1 and 118 to 119.
    // Sampling 1 and 118 hits the inner column on each side, so a border one pixel wide would
    // fail; row 12 is the middle of 25, clear of the corners.
    EXPECT_EQ(face.pixelColor(1, 12), QColor(0x35, 0x6A, 0x6A));
    EXPECT_EQ(face.pixelColor(118, 12), QColor(0xA5, 0xD6, 0xC6));
    EXPECT_EQ(face.pixelColor(60, 12), App::ColorLightGrey);
}

TEST_F(CustomControlsTest, ReleasingAPressIsOneClick) {
    CustomButton button;
    TabContainer tab;
    CustomLabelAction label("Link");
    int clicks = 0;
    QObject::connect(&button, &CustomButton::MouseUp, [&] { ++clicks; });
    QObject::connect(&tab, &TabContainer::MouseUp, [&] { ++clicks; });
    QObject::connect(&label, &CustomLabelAction::MouseUp, [&] { ++clicks; });
    UiEvents::Press(&button);
    EXPECT_EQ(clicks, 0) << "the press alone is not the click";
    UiEvents::Click(&button);
    UiEvents::Click(&tab);
    UiEvents::Click(&label);
    EXPECT_EQ(clicks, 3);
    // Neither a right click nor a click on the disabled button may count, so the total stays at 3.
    UiEvents::Click(&button, Qt::RightButton);
    button.setEnabled(false);
    UiEvents::Click(&button);
    EXPECT_EQ(clicks, 3);
}

TEST_F(CustomControlsTest, AButtonCaptionFollowsTheButtonsFontWhenScaled) {
    CustomButton button;
    button.SetCaption("Save");
    QFont large = button.font();
    large.setPointSizeF(20);
    button.setFont(large);
    // Hovering changes the caption's font, so a hover between the two sizes checks that the
    // caption does not stay at 20 points when the button goes to 30.
    UiEvents::Enter(&button);
    UiEvents::Leave(&button);
    large.setPointSizeF(30);
    button.setFont(large);
    EXPECT_DOUBLE_EQ(button.lblCaption->font().pointSizeF(), 30);
    EXPECT_EQ(button.lblCaption->text(), "Save");
    button.resize(240, 44);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children's
    // geometry is read after this call.
    button.show();
    EXPECT_EQ(button.lblCaption->geometry(), QRect(0, 0, 240, 44));
    EXPECT_EQ(button.CaptionBackground->geometry(), QRect(0, 0, 240, 44));
}

TEST_F(CustomControlsTest, ChoosingABevelMenuEntryMakesItTheCaption) {
    CustomBevelButton button("Delete");
    button.AddMenuEntry("Delete All Segments");
    button.AddMenuEntry("Delete Temporary Segments");
    int changes = 0;
    QObject::connect(&button, &CustomBevelButton::ChangeSelection, [&] { ++changes; });
    button.menu()->actions().at(1)->trigger();
    EXPECT_EQ(button.text(), "Delete Temporary Segments");
    EXPECT_EQ(button.MenuValue(), 1);
    // Picking an entry from the menu changes the caption and value without the signal, while
    // SetMenuItem below raises it once.
    EXPECT_EQ(changes, 0);
    button.SetMenuItem(0);
    EXPECT_EQ(button.MenuValue(), 0);
    EXPECT_EQ(changes, 1);
}

TEST(CustomControlsInWindows, AControlInASecondaryWindowWritesTheMainStatusLine) {
    // This test has no fixture, so it brings its own platform, declared before the window in order
    // to outlive it.
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    QDialog secondary;
    // Declared after its parent, the box is destroyed first and detaches itself, so the dialog
    // does not delete a stack object.
    CustomCheckBox box("Hide", &secondary);
    box.SetHelp("Hide this segment");
    UiEvents::Enter(&box);
    EXPECT_EQ(window.Status()->text(), "Hide this segment");
    UiEvents::Leave(&box);
    EXPECT_EQ(window.Status()->text(), App::CreditLine());
    UiEvents::Enter(window.TabCaption(Main::kOptionsPage));
    EXPECT_EQ(window.Status()->text(), "Update TSK options and settings");
    // The link must be cleared before the window is destroyed at the end of the scope. The EXPECT
    // checks above do not return early, so this line is reached.
    MainLink::Install(nullptr);
}

}  // namespace

TEST(CustomTextFieldTest, AFilledTextShowsItsBeginningAndTypingKeepsItsPlace) {
    QWidget window;
    auto* field = new CustomTextField(&window);
    // Holds the focus while the first field is filled, so that field receives its text unfocused.
    auto* other = new CustomTextField(&window);
    field->setGeometry(0, 0, 60, 22);
    other->setGeometry(0, 30, 60, 22);
    window.show();
    window.activateWindow();
    other->setFocus();
    QApplication::processEvents();
    field->setText("Lindqvist Sodermanland Province, Sweden 1862");
    // A plain QLineEdit leaves the cursor at the end after setText, which would scroll a narrow
    // field to the tail of the text.
    EXPECT_EQ(field->cursorPosition(), 0);
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // Moves to the end without selecting, so the typed letter follows "1862" and replaces nothing.
    field->end(false);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(field, &typed);
    EXPECT_TRUE(field->text().endsWith("1862a"));
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    other->setFocus();
    QApplication::processEvents();
    field->setText("Uppsala Domkyrkoforsamling 1930");
    EXPECT_EQ(field->cursorPosition(), 0);
}

TEST(FittedLabelTest, ALongTextShrinksToTheLabelAndAShortOneKeepsItsFont) {
    FittedLabel label;
    QFont font = label.font();
    font.setPointSizeF(16);
    label.setFont(font);
    label.resize(200, 25);
    label.setText("Lars Erik Lindqvist and Kerstin Margareta Andersdotter");
    const QFont fitted = label.FittedFont();
    EXPECT_LT(fitted.pointSizeF(), 16);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(label.text()), label.contentsRect().width());
    // The lower bound stops a font that is far too small from passing: with 200 pixels of contents
    // the text must measure more than 150 and at most 200.
    EXPECT_GT(QFontMetrics(fitted).horizontalAdvance(label.text()),
              label.contentsRect().width() * 3 / 4)
        << "no smaller than it needs to be";
    label.setText("Lars\nKerstin Margareta Andersdotter of Uppsala");
    EXPECT_LE(QFontMetrics(label.FittedFont())
                  .horizontalAdvance("Kerstin Margareta Andersdotter of Uppsala"),
              label.contentsRect().width())
        << "the widest line fits";
    label.setText("Lars");
    // A short text gets the full 16 points back, so fitting starts from the label's own font and
    // not from the last shrunken one.
    EXPECT_EQ(label.FittedFont(), label.font());
}
