#pragma once

#include <QDialog>

// A dialog that holds unsaved text: Escape, the close box and every close()
// ask through MayClose first, and a close already agreed to is not asked again.
class AskingDialog : public QDialog {
    Q_OBJECT

  public:
    using QDialog::QDialog;

    void reject() override;

  protected:
    // True when nothing is unsaved or the user agrees to drop it.
    virtual bool MayClose() const = 0;
    void closeEvent(QCloseEvent* event) override;
    // Closes after the caller has asked, without asking again.
    void CloseAgreed();

  private:
    bool m_closeAgreed = false;
};
