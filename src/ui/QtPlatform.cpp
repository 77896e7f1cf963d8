#include "ui/QtPlatform.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include "ui/Windows.h"

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() { delete m_work; }

namespace {

// A message box is as narrow as its text, and the window manager cuts a
// title that is longer than that: the box is made wide enough for it.
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(
        new QSpacerItem(Globals::TitleWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// A window that has just closed may still count as the active one until the
// window system says otherwise; a box it owned would open behind the others.
QWidget* ShownWindow(QWidget* widget) {
    return widget && widget->isVisible() ? widget->window() : nullptr;
}

// Runs the event loop until the box has painted, so that the work that
// follows never starts behind an empty frame; a box that the screen never
// shows (a minimised window) gives up after a second.
void PaintBeforeWork(QWidget& box) {
    struct PaintSeen : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted = true;
            return false;
        }
        bool painted = false;
    } seen;
    box.installEventFilter(&seen);
    QElapsedTimer waited;
    waited.start();
    while (!seen.painted && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    box.removeEventFilter(&seen);
}

// A box without Cancel stays up until its work ends: Escape and closing its
// window would uncover a window whose connection the work still holds.
struct KeepOpen : QObject {
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};

}  // namespace

QWidget* QtPlatform::DialogOwner() const {
    if (QWidget* modal = ShownWindow(QApplication::activeModalWidget())) return modal;
    if (QWidget* active = ShownWindow(QApplication::activeWindow())) return active;
    return m_parent;
}

void QtPlatform::ShowMessage(const QString& message, const QString& explanation) {
    QMessageBox box(DialogOwner());
    // Plain text: line breaks always break, and "<" in a name is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    if (!explanation.isEmpty()) box.setInformativeText(explanation);
    box.addButton("Okay", QMessageBox::AcceptRole);
    FitTitle(box);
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
    FitTitle(box);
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
        if (QApplication::overrideCursor()) {
            QApplication::changeOverrideCursor(Qt::WaitCursor);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Work follows at once: the window repaints where a question box was
        // and the cursor reaches the screen before the event loop is blocked.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtPlatform::BeginWork(const QString& label, bool cancellable) {
    delete m_work;
    m_work = new QProgressDialog(DialogOwner());
    m_work->setWindowTitle("Tesselkin");
    m_work->setLabelText(label);
    m_work->setWindowModality(Qt::ApplicationModal);
    m_work->setAutoReset(false);
    m_work->setAutoClose(false);
    m_work->setMinimumDuration(0);
    m_work->setRange(0, 0);
    if (cancellable) {
        m_work->setCancelButtonText("Cancel");
    } else {
        m_work->setCancelButton(nullptr);
        m_work->installEventFilter(new KeepOpen(m_work.data()));
    }
    m_work->show();
    PaintBeforeWork(*m_work);
}

bool QtPlatform::WorkProgress(qint64 done, qint64 total) {
    if (!m_work) return true;
    // The dialog counts in int: large counts go in thousandths.
    const int maximum = total > 0 ? 1000 : 0;
    const int value = total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 0;
    if (m_work->maximum() != maximum) m_work->setMaximum(maximum);
    // A modal dialog's setValue lets the window repaint and the Cancel button work.
    m_work->setValue(value);
    if (total <= 0) QCoreApplication::processEvents();
    return !m_work->wasCanceled();
}

void QtPlatform::WorkLabel(const QString& label) {
    if (m_work) m_work->setLabelText(label);
}

void QtPlatform::EndWork() { delete m_work; }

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

bool QtPlatform::Quit() {
    // Quitting closes the main window, whose close runs the shut-down first;
    // a window that keeps unsaved text refuses, and the program goes on.
    if (m_parent && !m_parent->close()) return false;
    QCoreApplication::exit(0);
    return true;
}
