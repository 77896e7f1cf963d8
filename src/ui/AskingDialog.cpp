#include "ui/AskingDialog.h"

#include <QCloseEvent>
#include <QScopedValueRollback>

void AskingDialog::reject() {
    if (m_closeAgreed || MayClose()) QDialog::reject();
}

void AskingDialog::closeEvent(QCloseEvent* event) {
    if (!m_closeAgreed && !MayClose()) {
        event->ignore();
        return;
    }
    // The dialog's own close rejects, which must not ask a second time.
    const QScopedValueRollback agreed(m_closeAgreed, true);
    QDialog::closeEvent(event);
}

void AskingDialog::CloseAgreed() {
    const QScopedValueRollback agreed(m_closeAgreed, true);
    close();
}
