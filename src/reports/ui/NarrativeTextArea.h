#pragma once

#include <QTextEdit>

#include "reports/NarrativeDocument.h"

// The styled text area of the report and working-document windows. Whatever
// is pasted or dropped keeps only the formats that the documents store; the
// clipboard is reached through the platform layer; Shift+Enter starts a new
// paragraph like Enter, since each line is a paragraph of the document.
class NarrativeTextArea : public QTextEdit {
    Q_OBJECT

  public:
    explicit NarrativeTextArea(QWidget* parent = nullptr);

    // Inserts the clipboard's HTML, or else its text, at the caret.
    void PasteFromClipboard();
    void CopyToClipboard();

    // The toolbar's commands on the selection, which stays as it is.
    void ToggleSelection(NarrativeDocument::Attribute attribute);
    void AlignSelection(Qt::Alignment alignment);
    // The caret at the start of the paragraph (the first one for none), nothing selected.
    void PutCaretAt(qint64 position);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};
