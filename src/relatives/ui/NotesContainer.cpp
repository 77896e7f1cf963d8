#include "relatives/ui/NotesContainer.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/Fonts.h"

NotesContainer::NotesContainer(RelativeContainer& page, QWidget* parent)
    : QWidget(parent), MyNotes(new QPlainTextEdit(this)), m_page(page) {
    setObjectName("RelativeResearch");
    MyNotes->setObjectName("MyNotes");
    MyNotes->setGeometry(5, 5, 487, 490);
    MyNotes->setFont(Fonts::Georgia());
    MyNotes->setTabChangesFocus(true);
    connect(MyNotes, &QPlainTextEdit::textChanged, this, [this] { hasDataChanged = true; });
}

void NotesContainer::LoadNotes(qint64 noteId) {
    const QString newest =
        "SELECT Id, Research_Notes FROM RelativeNotes WHERE RelativeId = ? "
        "ORDER BY DateCreated DESC, Id DESC LIMIT 1";
    const QString chosen =
        "SELECT Id, Research_Notes FROM RelativeNotes WHERE RelativeId = ? AND Id = ?";
    std::optional<RowSet> notes = noteId < 0 ? App::GetData(newest, {m_page.RelativeId})
                                             : App::GetData(chosen, {m_page.RelativeId, noteId});
    if (notes) {
        NotesId = notes->Integer("Id");
        ShowNotes(notes->Text("Research_Notes"));
        return;
    }
    NotesId = -1;
    ShowNotes(m_page.RelativeRecord ? m_page.RelativeRecord->Text("Research_Notes") : QString());
}

bool NotesContainer::SaveNotes() {
    const qint64 relativeId = m_page.RelativeId;
    if (relativeId < 0) return false;
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    const QString text = MyNotes->toPlainText();
    try {
        const bool shownIsOwn =
            NotesId >= 0 && !App::db
                                 ->Query(
                                     "SELECT Id FROM RelativeNotes WHERE Id = ? AND "
                                     "RelativeId = ?",
                                     {NotesId, relativeId})
                                 .AfterLastRow();
        if (shownIsOwn)
            App::db->Execute(
                "UPDATE RelativeNotes SET Research_Notes = ?, DateUpdated = ? WHERE Id = ?",
                {text, now, NotesId});
        else
            NotesId = App::db->InsertRow(
                "RelativeNotes", {"RelativeId", "DateCreated", "DateUpdated", "Research_Notes"},
                {relativeId, now, now, text});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SaveNotes", error, false);
        return false;
    }
    hasDataChanged = false;
    LoadNotes(NotesId);
    return true;
}

void NotesContainer::AppendNotes(const QString& text) {
    MyNotes->setFocus();
    MyNotes->moveCursor(QTextCursor::End);
    MyNotes->insertPlainText(text);
    MyNotes->moveCursor(QTextCursor::End);
}

void NotesContainer::ClearNotes() {
    NotesId = -1;
    ShowNotes({});
}

void NotesContainer::SetNotesFocus() {
    MyNotes->setFocus();
    MyNotes->moveCursor(QTextCursor::End);
}

void NotesContainer::ShowNotes(const QString& text) {
    {
        const QSignalBlocker quiet(MyNotes);
        MyNotes->setPlainText(text);
    }
    hasDataChanged = false;
}
