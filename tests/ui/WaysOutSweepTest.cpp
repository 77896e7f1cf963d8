#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <memory>

#include "app/App.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"
#include "ui/TypedTexts.h"
#include "ui/UiEvents.h"

namespace {

enum class Way { Escape, CloseBox, PageChange, ProfileChange };

QString WayName(Way way) {
    switch (way) {
        case Way::Escape:
            return "Escape";
        case Way::CloseBox:
            return "the close box";
        case Way::PageChange:
            return "a page change";
        case Way::ProfileChange:
            return "a profile change";
    }
    return {};
}

// A question that offers to save: its Yes is the answer that keeps the text.
bool OffersToSave(const Platform::Question& question) {
    return question.message.contains("save changes") ||
           question.message.contains("save the changes");
}

// The views of the program over a profile with a tree and a relative with a
// segment and a tree, as the window list opens them.
class WaysOutSweepTest : public ProgramViewsFixture {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        App::IsAppActive = true;
        App::Options.ShowRelativeSaveMsg = true;
        App::SaveSources();
        AddViewData();
        window->LoadProfileNames();
        window->show();
    }
    void TearDown() override {
        App::IsAppActive = false;
        ProgramViewsFixture::TearDown();
    }

    // Opens the view; the root to search is the window it opened, or the main window.
    QWidget* Open(const ProgramViews::View& view, std::unique_ptr<QWidget>& opened) {
        ChooseProfile(profile);
        opened = view.open(*window, platform);
        QApplication::processEvents();
        return opened ? opened.get() : static_cast<QWidget*>(window.get());
    }
    void ChooseProfile(qint64 id) {
        QComboBox* profiles = window->myProfile();
        profiles->setCurrentIndex(profiles->findData(id));
    }
    void Leave(Way way, QWidget* typed, QWidget* opened) {
        switch (way) {
            case Way::Escape:
                if (opened) {
                    TypedTexts::Escape(typed);
                } else {
                    UiEvents::Key(window->Status(), Qt::Key_Escape);
                    window->TheTimer_Action();
                }
                break;
            case Way::CloseBox:
                opened->close();
                break;
            case Way::PageChange: {
                PagePanel& pages = *window->myPagePanel();
                const int shown = pages.SelectedPanelIndex();
                pages.SetSelectedPanelIndex(shown == Main::kHelpPage ? Main::kOptionsPage
                                                                     : Main::kHelpPage);
                // Coming back shows whether the page kept what was typed.
                pages.SetSelectedPanelIndex(shown);
                break;
            }
            case Way::ProfileChange:
                // Coming back shows whether the text was kept, or stored for its profile.
                ChooseProfile(otherProfile);
                ChooseProfile(profile);
                break;
        }
        QApplication::processEvents();
    }
    // Types into the index-th text widget of a freshly opened view, leaves it
    // the given way with every question answered alike, and says whether the
    // typed text is still shown; the questions asked are left in platform.
    bool TypeAndLeave(const ProgramViews::View& view, int index, Way way, Platform::Answer answer,
                      QString& widgetName) {
        std::unique_ptr<QWidget> opened;
        QWidget* root = Open(view, opened);
        const QList<QWidget*> found = TypedTexts::Find(root);
        if (index >= found.size()) return false;
        QPointer<QWidget> widget = found.at(index);
        widgetName = TypedTexts::Name(widget);
        const QString before = TypedTexts::Text(widget);
        TypedTexts::Type(widget, "7");
        const QString typed = TypedTexts::Text(widget);
        platform.questions.clear();
        platform.answers = std::deque<Platform::Answer>(8, answer);
        Leave(way, widget, opened.get());
        const bool kept = widget && widget->isVisibleTo(root) && TypedTexts::Text(widget) == typed;
        platform.answers.clear();
        const QVector<Platform::Question> asked = platform.questions;
        // What this case left typed goes, so that the next case starts clean.
        if (widget && TypedTexts::Text(widget) == typed) {
            if (auto* line = qobject_cast<QLineEdit*>(widget.data())) line->setText(before);
            if (auto* plain = qobject_cast<QPlainTextEdit*>(widget.data()))
                plain->setPlainText(before);
            if (auto* rich = qobject_cast<QTextEdit*>(widget.data())) rich->setPlainText(before);
        }
        window->OptionsPage()->hasDataChanged = false;
        window->RelativePage()->CheckForChange(false);
        if (opened) opened->hide();
        opened.reset();
        platform.questions = asked;
        return kept;
    }
};

// Every way out of every view with text typed into any of its text widgets
// either keeps the text or asks first, and the answer that keeps (No, or Yes
// to a question that offers to save) keeps it shown.
TEST_F(WaysOutSweepTest, EveryWayOutOfTypedTextKeepsItOrAsks) {
    int typedWidgets = 0;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        std::unique_ptr<QWidget> first;
        const int count = int(TypedTexts::Find(Open(view, first)).size());
        const bool isWindow = first != nullptr;
        if (first) first->hide();
        first.reset();
        typedWidgets += count;
        QVector<Way> ways{Way::Escape};
        if (isWindow)
            ways.append(Way::CloseBox);
        else
            ways.append({Way::PageChange, Way::ProfileChange});
        for (int index = 0; index < count; ++index)
            for (const Way way : ways) {
                QString name;
                const bool kept = TypeAndLeave(view, index, way, Platform::Answer::Alternate, name);
                SCOPED_TRACE((view.name + ": " + name + ", " + WayName(way)).toStdString());
                if (kept) continue;
                if (platform.questions.isEmpty()) {
                    ADD_FAILURE() << "the typed text went unasked";
                    continue;
                }
                if (!OffersToSave(platform.questions.first())) {
                    ADD_FAILURE() << "No dropped the text: "
                                  << platform.questions.first().message.toStdString();
                    continue;
                }
                EXPECT_TRUE(TypeAndLeave(view, index, way, Platform::Answer::Action, name))
                    << "Yes to " << platform.questions.first().message.toStdString()
                    << " dropped the text";
            }
    }
    EXPECT_GE(typedWidgets, 20) << "the sweep reaches the views' text widgets";
}

}  // namespace
