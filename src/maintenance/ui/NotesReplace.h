#pragma once

#include <QDialog>

#include "ui/ProportionalResizer.h"

class CustomTextField;
class QLabel;
class QPushButton;
class RectangleShape;

// "Replace MRCA and Research Notes": replaces a text, letter case ignored, in
// the MRCA note and research notes of every relative and in every
// profile-specific MRCA note. Cancel, Escape and the close box change nothing.
class NotesReplace : public QDialog {
    Q_OBJECT

  public:
    explicit NotesReplace(QWidget* parent = nullptr);

    // Closes a window still open, shows a new one modally over the parent as
    // App::ReplaceWindow and returns when it has closed.
    static void ShowReplaceWindow(QWidget* parent);

    RectangleShape* const Rectangle1;
    QLabel* const Label1;
    CustomTextField* const OldValue;
    CustomTextField* const NewValue;
    QPushButton* const btnCancel;
    QPushButton* const btnGo;

    void OldValue_KeyUp(const QString& key);
    void NewValue_KeyUp(const QString& key);
    void btnCancel_Action();
    void btnGo_Action();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Event_Open();
    void ConnectHandlers();

    ProportionalResizer ResizeMyControls1;
};
