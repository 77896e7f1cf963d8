#include "common/Lists.h"

#include <algorithm>

#include "common/TextHelpers.h"

namespace Globals {

namespace {

void SortIgnoringCase(QStringList& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

// Of each run of sorted entries equal without regard to case, the first.
QStringList FirstOfEachRun(const QStringList& sorted) {
    QStringList unique;
    for (const QString& entry : sorted) {
        if (unique.isEmpty() || unique.last().compare(entry, Qt::CaseInsensitive) != 0)
            unique.append(entry);
    }
    return unique;
}

QStringList SortedUnique(QStringList entries) {
    SortIgnoringCase(entries);
    return FirstOfEachRun(entries);
}

QStringList SplitAt(const QString& text, const QString& separator) {
    if (separator.isEmpty()) return {text};
    return text.split(separator);
}

QStringList TrimmedNonEmpty(const QStringList& entries) {
    QStringList taken;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty()) taken.append(trimmed);
    }
    return taken;
}

// Collapses the spaces of each entry, trims and title-cases it, drops empty ones.
QStringList TidiedEntries(const QStringList& entries) {
    QStringList taken;
    for (const QString& entry : entries) {
        const QString tidied = TitleCase(RemoveDoubleSpaces(entry));
        if (!tidied.isEmpty()) taken.append(tidied);
    }
    return taken;
}

QString ReplaceLineEnds(QString text, const QString& replacement) {
    return text.replace("\r\n", replacement).replace('\r', replacement).replace('\n', replacement);
}

}  // namespace

QString ToFormatedSurnameList(const QString& list, const QString& separator) {
    QString text = list;
    text.remove('.').replace('-', ' ').remove('\\');
    text = ReplaceLineEnds(text, " ");
    text.remove('_').remove('?').remove('"');
    QStringList entries = SplitAt(text, separator);
    for (QString& entry : entries) {
        entry.replace('/', ';').remove(')');
        const qsizetype bracket = entry.indexOf('(');
        if (bracket >= 0) entry.truncate(bracket);
    }
    return SortedUnique(TidiedEntries(entries)).join(';');
}

QString ToFormatedData(const QString& list) {
    QString text = list;
    text.remove('.').replace('-', ' ').replace('\\', ';').replace('/', ';');
    text = ReplaceLineEnds(text, ";");
    text.remove('_').remove('?').remove('"');
    return SortedUnique(TidiedEntries(text.split(';'))).join(';');
}

QString SortedAncestorList(const QString& list) {
    return SortedUnique(TrimmedNonEmpty(list.split(';'))).join(';');
}

QStringList ToUniqueSortedList(const QString& list, const QString& separator) {
    return SortedUnique(TrimmedNonEmpty(SplitAt(list, separator)));
}

QStringList ToSortedList(QStringList& list) {
    for (QString& entry : list) entry = entry.trimmed();
    SortIgnoringCase(list);
    return FirstOfEachRun(list);
}

QVector<qint64> ToSortedIntegerList(QVector<qint64> list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

}  // namespace Globals
