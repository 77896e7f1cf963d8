#pragma once

#include <QTextEdit>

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

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};
