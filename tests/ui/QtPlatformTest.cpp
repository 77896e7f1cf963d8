/*
 * Drives the message, question and progress boxes of QtPlatform without a user. ShowMessage and
 * Ask do not return until their box closes, so a test first queues through WhenOpen what is to
 * happen in the box, then makes the call and checks the answer. Progress boxes do not block; they
 * are looked up between the calls as the active modal widget. Further tests cover a refused quit
 * and the window that a box belongs to.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/App.h"
#include "support/UiGapProbe.h"
#include "ui/QtPlatform.h"
#include "ui/UiEvents.h"

namespace {

using Answer = Platform::Answer;

class QtPlatformTest : public ::testing::Test {
protected:
    // Runs what the message box should see and do once it has opened; a box
    // left open is closed, so that no test waits on it.
    void WhenOpen(std::function<void(QMessageBox&)> action) {
        // The timer fires in the event loop that the box itself runs, so WhenOpen must come before
        // the blocking call, once for each box. The action is copied into the timer's function
        // because WhenOpen has returned by then; what the action captures by reference has to live
        // until the box closes.
        QTimer::singleShot(0, [action] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // This leaves only the timer's function, not the test, and keeps the action from being
            // run on a null box.
            ASSERT_NE(box, nullptr) << "a message box is the modal window";
            action(*box);
            if (box->isVisible()) {
                ADD_FAILURE() << "the box stayed open";
                box->done(0);
            }
        });
    }
    // Sorted, so that a test can compare captions without knowing the order in which the box hands
    // out its buttons.
    static QStringList Captions(const QMessageBox& box) {
        QStringList captions;
        for (const QAbstractButton* button : box.buttons()) captions.append(button->text());
        captions.sort();
        return captions;
    }
    // The caption must match whole; without a match the result is null.
    static QAbstractButton* Button(const QMessageBox& box, const QString& caption) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == caption) return button;
        }
        return nullptr;
    }

    const Platform::Question startUp{"TSK Database", "A TSK database could not\nbe found.",
                                     "Select Open or New", "Open", "New", "Quit", true};
    QtPlatform platform;
};

TEST_F(QtPlatformTest, AMessageShowsItsLinesAsPlainTextWithOneOkayButton) {
    WhenOpen([](QMessageBox& box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), "<b>Smith</b>\nsecond line");
        EXPECT_EQ(Captions(box), QStringList({"Okay"}));
        Button(box, "Okay")->click();
    });
    platform.ShowMessage("<b>Smith</b>\nsecond line", {});
}

TEST_F(QtPlatformTest, EachButtonOfAQuestionGivesItsAnswer) {
    struct Case {
        QString pressed;  // a caption, or empty for the Escape key
        Answer answer;
    };
    const Case cases[] = {{"Open", Answer::Action},
                          {"New", Answer::Alternate},
                          {"Quit", Answer::Cancel},
                          {"", Answer::Cancel}};
    for (const Case& test : cases) {
        // The case can be captured by reference because Ask returns only after the box has closed,
        // within the same pass of the loop.
        WhenOpen([&test](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "TSK Database");
            EXPECT_EQ(Captions(box), QStringList({"New", "Open", "Quit"}));
            if (test.pressed.isEmpty())
                UiEvents::Key(&box, Qt::Key_Escape);
            else
                Button(box, test.pressed)->click();
        });
        EXPECT_EQ(platform.Ask(startUp), test.answer) << test.pressed.toStdString();
    }
}

TEST_F(QtPlatformTest, WithoutACancelButtonEscapeAnswersTheAlternate) {
    Platform::Question retry = startUp;
    retry.actionCaption = "Yes";
    retry.alternateCaption = "Quit";
    // An empty caption leaves the third button out, so Escape no longer has a Cancel to stand for
    // and gives the answer of the "Quit" button instead.
    retry.cancelCaption.clear();
    WhenOpen([](QMessageBox& box) {
        EXPECT_EQ(Captions(box), QStringList({"Quit", "Yes"}));
        UiEvents::Key(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(platform.Ask(retry), Answer::Alternate);
}

// A main window that keeps unsaved text refuses to close; the program goes on.
TEST_F(QtPlatformTest, AQuitThatTheMainWindowRefusesEndsNothing) {
    class Refusing : public QWidget {
      protected:
        // An ignored close event makes QWidget::close() return false and leaves the window open.
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    } window;
    window.show();
    platform.SetParentWindow(&window);
    EXPECT_FALSE(platform.Quit());
    EXPECT_TRUE(window.isVisible());

    // Installed for the App::Quit call alone and replaced by null before the checks, so that no
    // global pointer is left to a platform that ends with this test.
    Platform::Install(&platform);
    App::Quit();
    Platform::Install(nullptr);
    EXPECT_FALSE(App::QuitRequested) << "a later open or save is not taken for a shut-down";
    EXPECT_TRUE(window.isVisible());
}

TEST_F(QtPlatformTest, LongWorkShowsABoxThatNamesItAndOffersCancelOnlyWhenAsked) {
    QtPlatform platform;
    // Looked up anew at each use, because the box comes with BeginWork and is gone after EndWork;
    // a kept pointer would outlive it.
    const auto box = [] {
        return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    };
    // Has to exist before BeginWork, or it would miss the first paint of the box.
    const BoxPaintWatch paints;
    platform.BeginWork("Defragmenting the database...", false);
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(paints.Painted(box())) << "the box has painted before the work starts";
    EXPECT_EQ(box()->labelText(), "Defragmenting the database...");
    EXPECT_TRUE(box()->findChildren<QPushButton*>().isEmpty());
    // A total of zero is accepted and still answers true, which means that the work goes on.
    EXPECT_TRUE(platform.WorkProgress(0, 0));
    platform.EndWork();
    EXPECT_EQ(box(), nullptr);

    platform.BeginWork("Defragmenting the database...", false);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the box, so the result does not depend on which widget has the keyboard
    // focus.
    QApplication::sendEvent(box(), &escape);
    ASSERT_NE(box(), nullptr) << "Escape does not end a box without Cancel";
    box()->close();
    ASSERT_NE(box(), nullptr) << "nor does closing its window";
    EXPECT_TRUE(box()->isVisible());
    platform.EndWork();

    platform.BeginWork("Delete All: 9 rows", true);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->findChildren<QPushButton*>().size(), 1);
    EXPECT_TRUE(platform.WorkProgress(3, 9));
    // The bar counts in thousandths, not in rows: 3 of 9 gives 3 * 1000 / 9, cut to 333.
    EXPECT_EQ(box()->value(), 333);
    // Cancelling does not interrupt anything by itself: the working code learns of it from the
    // next WorkProgress, which answers false, and still has to call EndWork.
    box()->cancel();
    EXPECT_FALSE(platform.WorkProgress(6, 9));
    platform.EndWork();
    EXPECT_EQ(box(), nullptr);
}

}  // namespace

TEST_F(QtPlatformTest, AQuestionBelongsToTheWindowThatAsksNotTheMainWindow) {
    QWidget main;
    platform.SetParentWindow(&main);
    main.show();
    // The Qt::Window flag makes this a window of its own although it has a parent, so it can be
    // the active one in place of the main window.
    QWidget secondary(&main, Qt::Window);
    secondary.show();
    secondary.activateWindow();
    // Activation arrives as an event; without this the check below, on which the parent of the box
    // rests, could come too early.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &secondary);
    WhenOpen([&secondary](QMessageBox& box) {
        EXPECT_EQ(box.parentWidget(), &secondary);
        Button(box, "Quit")->click();
    });
    EXPECT_EQ(platform.Ask(startUp), Answer::Cancel);
    // With the secondary window closed and the main window active again, the next box has to take
    // the main window as its parent.
    secondary.close();
    main.activateWindow();
    QApplication::processEvents();
    WhenOpen([&main](QMessageBox& box) {
        EXPECT_EQ(box.parentWidget(), &main);
        Button(box, "Okay")->click();
    });
    platform.ShowMessage("Saved", {});
}

TEST_F(QtPlatformTest, ABoxIsWideEnoughForItsTitle) {
    // The text is much shorter than the title, so a box sized by its text alone would cut the
    // title off.
    const Platform::Question question{
        "Delete all relatives of identical names?", "Sure?", {}, "Yes", "No", {}, true};
    WhenOpen([](QMessageBox& box) {
        EXPECT_GT(box.width(), box.fontMetrics().horizontalAdvance(box.windowTitle()));
        Button(box, "No")->click();
    });
    platform.Ask(question);
}
