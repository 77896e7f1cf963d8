#include "ui/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

QWidget* QtPlatform::DialogOwner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return m_parent;
}

void QtPlatform::ShowMessage(const QString& message, const QString& explanation) {
    QMessageBox box(DialogOwner());
    // Plain text: line breaks always break, and "<" in a name is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    if (!explanation.isEmpty()) box.setInformativeText(explanation);
    box.addButton("Okay", QMessageBox::AcceptRole);
    box.exec();
}

Platform::Answer QtPlatform::Ask(const Question& question) {
    QMessageBox box(DialogOwner());
    if (!question.title.isEmpty()) box.setWindowTitle(question.title);
    if (question.questionIcon) box.setIcon(QMessageBox::Question);
    box.setTextFormat(Qt::PlainText);
    box.setText(question.message);
    box.setInformativeText(question.explanation);
    QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = question.alternateCaption.isEmpty()
                                 ? nullptr
                                 : box.addButton(question.alternateCaption, QMessageBox::NoRole);
    QPushButton* cancel = question.cancelCaption.isEmpty()
                              ? nullptr
                              : box.addButton(question.cancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == action) return Answer::Action;
    if (cancel && box.clickedButton() == cancel) return Answer::Cancel;
    if (alternate && box.clickedButton() == alternate) return Answer::Alternate;
    return cancel ? Answer::Cancel : Answer::Alternate;
}

QString QtPlatform::OpenFileName(const FileDialog& dialog) {
    return QDir::toNativeSeparators(
        QFileDialog::getOpenFileName(DialogOwner(), dialog.title, dialog.folder, dialog.filter));
}

QString QtPlatform::SaveFileName(const FileDialog& dialog) {
    const QString start = dialog.suggestedName.isEmpty()
                              ? dialog.folder
                              : QDir(dialog.folder).filePath(dialog.suggestedName);
    return QDir::toNativeSeparators(
        QFileDialog::getSaveFileName(DialogOwner(), dialog.title, start, dialog.filter));
}

void QtPlatform::SetCursor(Cursor cursor) {
    if (cursor == Cursor::Wait) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtPlatform::SetClipboard(const QString& text, const QString& html) {
    auto* data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty()) data->setHtml(html);
    QApplication::clipboard()->setMimeData(data);
}

QString QtPlatform::ClipboardText() {
    return QApplication::clipboard()->text();
}

QString QtPlatform::ClipboardHtml() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return {};
    // Windows' raw flavour keeps its header, which names the copied page's address.
    static const QString raw = QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\"");
    if (data->hasFormat(raw)) return QString::fromUtf8(data->data(raw));
    return data->hasHtml() ? data->html() : QString();
}

bool QtPlatform::OpenUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

QColor QtPlatform::ChooseColor(const QString& prompt, const QColor& start) {
    const QColor chosen = QColorDialog::getColor(start, DialogOwner(), prompt);
    return chosen.isValid() ? chosen : start;
}

void QtPlatform::Quit() {
    // Quitting closes the main window, whose close runs the shut-down first.
    if (m_parent) m_parent->close();
    QCoreApplication::exit(0);
}
