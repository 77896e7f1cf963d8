/*
 * Lets a test read which calls the main window makes to its pages and in what order.
 * RecordingPageFactory builds the pages, whose overrides write into one shared PageJournal in
 * place of doing the real work. RecordedMain owns the journal and the window and links the window
 * to the core; RecordedMainFixture makes it once the application state is set up and ends it
 * before that state is torn down. The pages hold the journal by reference, so it must outlive the
 * window.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "ancestors/ui/AncestorContainer.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "support/AppFixture.h"
#include "ui/Main.h"

// Pages that write every protocol call the main window makes into one journal,
// as "<page index>.<method>"; a page change also notes Main.LastPage as
// "LastPage=<n>" while the new page is being told.
struct PageJournal {
    // In the order of the calls across all pages, so a test can compare the whole sequence as one
    // list.
    QStringList calls;
    bool refuseSave = false;  // the relative page's CheckForChange answers false
    // Note(3, "LoadRelatives") appends "3.LoadRelatives".
    void Note(int page, const QString& method) {
        calls.append(QString("%1.%2").arg(page).arg(method));
    }
    // Reads LastPage at the moment of the call, so the entry tells whether the main window has
    // already changed it when the page hears of the change.
    void NoteLastPage() { calls.append(QString("LastPage=%1").arg(Main::Instance().LastPage)); }
};

// Like the other recording pages, this one runs the real page's constructor, but its overrides do
// not call the base class: the real reaction is left out and only the entry remains. A method that
// is not overridden still does its real work and leaves no entry.
class RecordingProfilePage : public ProfileContainer {
public:
    RecordingProfilePage(QWidget* parent, PageJournal& journal)
        : ProfileContainer(parent), m_journal(journal) {}
    // Makes two entries in a row, "1.OnPageChange" and then "LastPage=<n>"; a test that lists the
    // expected calls needs both.
    void OnPageChange() override {
        m_journal.Note(1, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(1, "OnProfileChange"); }

private:
    PageJournal& m_journal;
};

// Page 2. Besides the two change calls it records AddMatches, so no matches are loaded into the
// real grid through that call.
class RecordingMatchPage : public MatchGridContainer {
public:
    RecordingMatchPage(QWidget* parent, PageJournal& journal)
        : MatchGridContainer(parent), m_journal(journal) {}
    void OnPageChange() override {
        m_journal.Note(2, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(2, "OnProfileChange"); }
    void AddMatches() override { m_journal.Note(2, "AddMatches"); }

private:
    PageJournal& m_journal;
};

// Page 3, the one page here whose answer can steer the main window: through refuseSave a test
// makes CheckForChange report that the page may not be left.
class RecordingRelativePage : public RelativeContainer {
public:
    RecordingRelativePage(QWidget* parent, PageJournal& journal)
        : RelativeContainer(parent), m_journal(journal) {}
    void OnPageChange() override {
        m_journal.Note(3, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(3, "OnProfileChange"); }
    // The entry is written before the answer and also when it is a refusal, and it carries the
    // flag, so the two kinds of call can be told apart in the journal.
    bool CheckForChange(bool flag) override {
        m_journal.Note(3, flag ? "CheckForChange(true)" : "CheckForChange(false)");
        return !m_journal.refuseSave;
    }
    void ResetSearchSelection() override { m_journal.Note(3, "ResetSearchSelection"); }
    void LoadRelatives() override { m_journal.Note(3, "LoadRelatives"); }

private:
    PageJournal& m_journal;
};

// Page 4. LoadAncestors has an entry of its own, so a reload is visible apart from a change of
// page or profile.
class RecordingAncestorPage : public AncestorContainer {
public:
    RecordingAncestorPage(QWidget* parent, PageJournal& journal)
        : AncestorContainer(parent), m_journal(journal) {}
    void OnPageChange() override {
        m_journal.Note(4, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(4, "OnProfileChange"); }
    void LoadAncestors() override { m_journal.Note(4, "LoadAncestors"); }

private:
    PageJournal& m_journal;
};

// Page 5, where only the changes of page and profile are recorded.
class RecordingSegmentPage : public SegmentContainer {
public:
    RecordingSegmentPage(QWidget* parent, PageJournal& journal)
        : SegmentContainer(parent), m_journal(journal) {}
    void OnPageChange() override {
        m_journal.Note(5, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(5, "OnProfileChange"); }

private:
    PageJournal& m_journal;
};

// Page 6. Each loader notes itself separately, so a test sees which of the lists were reloaded and
// in what order.
class RecordingOptionsPage : public OptionsContainer {
public:
    RecordingOptionsPage(QWidget* parent, PageJournal& journal)
        : OptionsContainer(parent), m_journal(journal) {}
    void OnPageChange() override {
        m_journal.Note(6, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(6, "OnProfileChange"); }
    void LoadOptions() override { m_journal.Note(6, "LoadOptions"); }
    void LoadGroupTable() override { m_journal.Note(6, "LoadGroupTable"); }
    void LoadAncestrySegments() override { m_journal.Note(6, "LoadAncestrySegments"); }
    void LoadFalsePositiveList() override { m_journal.Note(6, "LoadFalsePositiveList"); }

private:
    PageJournal& m_journal;
};

// The detailed list notes itself as 7. It shares the method name LoadRelatives with the relative
// page, and the number alone separates "7.LoadRelatives" from "3.LoadRelatives".
class RecordingRelativeList : public RelativeListContainer {
public:
    RecordingRelativeList(QWidget* parent, PageJournal& journal)
        : RelativeListContainer(parent), m_journal(journal) {}
    void OnPageChange() override {
        m_journal.Note(7, "OnPageChange");
        m_journal.NoteLastPage();
    }
    void OnProfileChange() override { m_journal.Note(7, "OnProfileChange"); }
    void LoadRelatives() override { m_journal.Note(7, "LoadRelatives"); }

private:
    PageJournal& m_journal;
};

// Hands its journal on to each page it makes. The pages refer to the journal and not to the
// factory, so the factory may end before them. Each page is created with the given parent, which
// deletes it by Qt's ownership rule.
class RecordingPageFactory : public MainPageFactory {
public:
    explicit RecordingPageFactory(PageJournal& journal) : m_journal(journal) {}
    ProfileContainer* MakeProfilePage(QWidget* parent) const override {
        return new RecordingProfilePage(parent, m_journal);
    }
    MatchGridContainer* MakeMatchPage(QWidget* parent) const override {
        return new RecordingMatchPage(parent, m_journal);
    }
    RelativeContainer* MakeRelativePage(QWidget* parent) const override {
        return new RecordingRelativePage(parent, m_journal);
    }
    AncestorContainer* MakeAncestorPage(QWidget* parent) const override {
        return new RecordingAncestorPage(parent, m_journal);
    }
    SegmentContainer* MakeSegmentPage(QWidget* parent) const override {
        return new RecordingSegmentPage(parent, m_journal);
    }
    OptionsContainer* MakeOptionsPage(QWidget* parent) const override {
        return new RecordingOptionsPage(parent, m_journal);
    }
    RelativeListContainer* MakeDetailedList(QWidget* parent) const override {
        return new RecordingRelativeList(parent, m_journal);
    }

private:
    // A reference, because the Make methods are const and yet have to pass on a journal that can
    // be written to.
    PageJournal& m_journal;
};

// A main window over recording pages, installed as the core's link for the test.
class RecordedMain {
public:
    // The factory is a temporary that lives only while the window is constructed. Calls that the
    // window makes to its pages during that time are already in the journal when a test begins.
    RecordedMain() : window(RecordingPageFactory(journal)) { MainLink::Install(&window); }
    // The body of a destructor runs before the members are destroyed, so the link is cleared while
    // the window still exists.
    ~RecordedMain() { MainLink::Install(nullptr); }
    // Declared before the window on purpose: it is constructed first and destroyed last, so the
    // pages can write to it for as long as they live.
    PageJournal journal;
    Main window;
};

// A fresh application state with a main window over recording pages.
class RecordedMainFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        recorded = std::make_unique<RecordedMain>();
    }
    void TearDown() override {
        // Ends the window before the base class takes down the application state it was built on.
        recorded.reset();
        AppFixture::TearDown();
    }

    Main& Window() { return recorded->window; }
    // Can be changed by the caller, so a test may clear the earlier entries and then look at one
    // step alone.
    QStringList& Calls() { return recorded->journal.calls; }

    std::unique_ptr<RecordedMain> recorded;
};
