#pragma once

#include <QWidget>
#include <optional>

#include "db/RowSet.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomLabelAction;
class QLabel;
class QPlainTextEdit;
class RelativeContainer;

// The research notes of the relative page's About tab: the relative's notes as
// dated pages, newest first, one shown at a time.
class NotesContainer : public QWidget {
    Q_OBJECT

  public:
    NotesContainer(RelativeContainer& page, QWidget* parent);

    // Reads the pages of the page's relative and shows page noteId, or the
    // newest for -1 or an id that is not one of them. Writes nothing: a
    // relative without pages, or whose pages cannot be read, shows a new empty
    // page that its first save stores.
    void LoadNotes(qint64 noteId);
    // Stores the notes text: into the page shown when it belongs to the page's
    // relative, else as a new page of that relative; then shows the saved page.
    // False after a failure (reported), with the edits still pending.
    bool SaveNotes();
    // Shows the page on which theNotes stands; nothing when it stands on none.
    void DisplayNote();
    // Adds the text at the end of the notes and puts the caret there; nothing is stored.
    void AppendNotes(const QString& text);
    // Empties the notes and forgets the pages, the page shown and its pending edits.
    void ClearNotes();
    void SetNotesFocus();

    // Handlers
    void btnGoBack1_MouseUp(int x, int y);
    void btnGoBack_MouseUp(int x, int y);
    void btnGoForward_MouseUp(int x, int y);
    void btnGoForward1_MouseUp(int x, int y);
    void btnNewPage_MouseUp(int x, int y);
    void btnDelete_MouseUp(int x, int y);
    void addNotes_MouseUp(int x, int y);
    void MyNotes_KeyUp(const QString& key);

    CustomLabelAction* const addNotes;
    QLabel* const NotesTitle;
    CustomButton* const btnGoBack1;
    CustomButton* const btnGoBack;
    CustomButton* const btnGoForward;
    CustomButton* const btnGoForward1;
    QPlainTextEdit* const MyNotes;
    CustomButton* const btnDelete;
    QLabel* const LastUpdate;
    CustomButton* const btnNewPage;

    // The notes text was edited since it was shown.
    bool hasDataChanged = false;
    // The pages of the relative shown, newest first, standing on the page shown.
    std::optional<RowSet> theNotes;
    // The RelativeNotes row shown; -1 when the text belongs to no stored page yet.
    qint64 NotesId = -1;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ConnectHandlers();
    // Shows a new empty page that is not stored yet.
    void ShowUnsavedPage();
    void SetText(const QString& text);
    // Stores pending edits first; false when that failed.
    bool SavePending();
    // Whether the save writes the typed text over the stored page: when the
    // page was changed elsewhere since it was read, the user chooses;
    // nullopt when the user cancelled.
    std::optional<bool> WritesTypedNotes(const QString& stored, const QString& typed) const;
    // Moves theNotes by the step after storing pending edits, then shows its page.
    void GoTo(void (*move)(RowSet&));

    RelativeContainer& m_page;
    ProportionalResizer ResizeMyControls1;
};
