#include "app/UnfinishedFiles.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <cerrno>

#include "app/App.h"
#include "common/Files.h"

namespace {

// The notes are hidden in the data folder: "<process>-<number>", each holding
// the path of one unfinished file.
QString NotesFolder() { return QDir(App::DataFolderPath()).filePath(".unfinished"); }

QMutex notesMutex;
QSet<QString> notesOfThisProgram;
int notesMade = 0;

// Only such files are ever noted, so that a note that was tampered with
// removes nothing else.
bool IsUnfinishedName(const QString& path) {
    return path.endsWith(".partial") || path.endsWith(".pre-restore");
}

bool IsRunning(qint64 process) {
    if (process <= 0) return false;
    return kill(pid_t(process), 0) == 0 || errno == EPERM;
}

}  // namespace

namespace Globals {

UnfinishedFile::UnfinishedFile(const QString& path) {
    const QString folder = NotesFolder();
    if (!QFileInfo(App::DataFolderPath()).isDir() || !MakeFolder(folder)) return;
    {
        const QMutexLocker lock(&notesMutex);
        m_note = QDir(folder).filePath(QString::number(QCoreApplication::applicationPid()) + '-' +
                                       QString::number(++notesMade));
        notesOfThisProgram.insert(m_note);
    }
    if (!WriteFileAtomically(m_note, QFileInfo(path).absoluteFilePath().toUtf8())) m_note.clear();
}

UnfinishedFile::~UnfinishedFile() {
    if (m_note.isEmpty()) return;
    QFile::remove(m_note);
    const QMutexLocker lock(&notesMutex);
    notesOfThisProgram.remove(m_note);
}

void RemoveUnfinishedFiles() {
    const QDir folder(NotesFolder());
    if (!folder.exists()) return;
    const QMutexLocker lock(&notesMutex);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        // A note, or the temporary file of a note whose write was killed.
        const qint64 process = entry.fileName().section('-', 0, 0).toLongLong();
        const bool ours = process == QCoreApplication::applicationPid();
        if (ours ? notesOfThisProgram.contains(entry.filePath()) : IsRunning(process)) continue;
        QFile note(entry.filePath());
        if (entry.fileName().count('.') == 0 && note.open(QIODevice::ReadOnly)) {
            const QString unfinished = QString::fromUtf8(note.readAll());
            note.close();
            if (IsUnfinishedName(unfinished)) {
                QFile::remove(unfinished);
                // The journal of a copy that the engine wrote.
                QFile::remove(unfinished + "-journal");
            }
        }
        QFile::remove(entry.filePath());
    }
}

}  // namespace Globals
