#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"
#include "ui/QtPlatform.h"

namespace {

// The boxes of the desktop platform, each opened as a command opens it.
struct BoxKind {
    const char* name;
    std::function<void(QtPlatform&)> open;
};

const BoxKind kBoxes[] = {
    {"message", [](QtPlatform& qt) { qt.ShowMessage("Finished", {}); }},
    {"question",
     [](QtPlatform& qt) { qt.Ask({"Delete?", "Delete it?", {}, "Yes", "No", {}, true}); }},
    {"open file dialog", [](QtPlatform& qt) { qt.OpenFileName({"Open", {}, {}, {}}); }},
    {"save file dialog", [](QtPlatform& qt) { qt.SaveFileName({"Save", {}, "a.csv", {}}); }},
    {"colour picker", [](QtPlatform& qt) { qt.ChooseColor("Colour", Qt::red); }},
    // The work box does not wait: it is looked at while the work runs.
    {"work box",
     [](QtPlatform& qt) {
         qt.BeginWork("Working...", true);
         qt.WorkProgress(1, 2);
     }},
};

// Where a box opened: the window that owns it and the window it stays above.
struct Opened {
    QPointer<QWidget> owner;
    QWindow* above = nullptr;
    bool shown = false;
};

// The views of the program over a maximised main window.
class BoxOwnerSweepTest : public ProgramViewsFixture {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        App::SaveSources();
        AddViewData();
        window->LoadProfileNames();
        // The whole screen, as a maximised window covers it.
        window->setGeometry(window->screen()->availableGeometry());
        window->showMaximized();
        Activate(window.get());
        qt.SetParentWindow(window.get());
    }
    void TearDown() override {
        qt.EndWork();
        ProgramViewsFixture::TearDown();
    }
    static void Activate(QWidget* shown) {
        shown->raise();
        shown->activateWindow();
        QApplication::processEvents();
    }

    // Opens the box and notes where it opened; a box that waits is closed again.
    Opened Open(const BoxKind& box) {
        Opened opened;
        auto note = [&opened](QDialog* dialog) {
            opened.owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            opened.above = dialog->windowHandle() ? dialog->windowHandle()->transientParent()
                                                  : nullptr;
            opened.shown = dialog->isVisible();
        };
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<QProgressDialog*>(dialog)) return;
            note(dialog);
            dialog->reject();
        });
        look.start();
        box.open(qt);
        look.stop();
        if (auto* work = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            note(work);
            qt.EndWork();
        }
        return opened;
    }
    // Every box opened while the active window is the one given belongs to the
    // window in front and stays above it.
    void ExpectEveryBoxIn(QWidget* front, QWidget* active, const QString& situation) {
        ASSERT_TRUE(front->isVisible());
        for (const BoxKind& box : kBoxes) {
            // A box closed before hands the activation back as the window system does.
            QApplication::setActiveWindow(active);
            const Opened opened = Open(box);
            const std::string where = (situation + ": " + box.name).toStdString();
            EXPECT_TRUE(opened.shown) << where;
            EXPECT_EQ(opened.owner, front) << where;
            EXPECT_EQ(opened.above, front->windowHandle()) << where;
        }
    }

    QtPlatform qt;
};

TEST_F(BoxOwnerSweepTest, ABoxOfTheMaximisedMainWindowStaysAboveIt) {
    ExpectEveryBoxIn(window.get(), window.get(), "main window");
}

// Each window of the window list, shown over the maximised main window, owns
// the boxes it opens; once it has closed, the main window owns them, also
// while the closed window still counts as the active one.
TEST_F(BoxOwnerSweepTest, EveryWindowOwnsItsBoxesAndAClosedOneNone) {
    int windows = 0;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        if (view.windowClass.isEmpty()) continue;
        const std::unique_ptr<QWidget> shown = view.open(*window, platform);
        if (!shown) continue;
        ++windows;
        QWidget* front = shown->window();
        Activate(front);
        ExpectEveryBoxIn(front, front, view.name);

        // The window system tells of the new active window only later.
        front->hide();
        ExpectEveryBoxIn(window.get(), front, view.name + " closed");
        Activate(window.get());
    }
    EXPECT_GT(windows, 0);
}

}  // namespace
