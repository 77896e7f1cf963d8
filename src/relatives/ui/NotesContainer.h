#pragma once

#include <QWidget>

class QPlainTextEdit;
class RelativeContainer;

// The research notes of the relative page's About tab: dated note pages per relative.
class NotesContainer : public QWidget {
    Q_OBJECT

  public:
    NotesContainer(RelativeContainer& page, QWidget* parent);

    // Shows the page's relative's note page noteId, -1 for the newest; without
    // pages the relative's older notes text, which is not stored as a page here.
    void LoadNotes(qint64 noteId);
    // Stores the notes text: into the page shown when it belongs to the page's
    // relative, else as a new page of that relative; then shows the newest page.
    // False after a failure (reported), with the edits still pending.
    bool SaveNotes();
    // Adds the text at the end of the notes and puts the caret there; nothing is stored.
    void AppendNotes(const QString& text);
    // Empties the notes and forgets the page shown and its pending edits.
    void ClearNotes();
    void SetNotesFocus();

    QPlainTextEdit* const MyNotes;
    // The notes text was edited since it was loaded.
    bool hasDataChanged = false;
    // The RelativeNotes row shown; -1 for none.
    qint64 NotesId = -1;

  private:
    void ShowNotes(const QString& text);

    RelativeContainer& m_page;
};
