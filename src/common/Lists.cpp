#include "common/Lists.h"

#include <QVarLengthArray>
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

// The entries stay views of the list until the kept ones are copied.
QStringList ToUniqueSortedList(const QString& list, const QString& separator) {
    QVarLengthArray<QStringView, 16> entries;
    const auto take = [&entries](QStringView entry) {
        entry = entry.trimmed();
        if (!entry.isEmpty()) entries.append(entry);
    };
    if (separator.isEmpty())
        take(list);
    else
        for (const QStringView entry : QStringView(list).tokenize(separator)) take(entry);
    const auto before = [](QStringView a, QStringView b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    // A short list is sorted by insertion, stable too, without a buffer.
    if (entries.size() > 16) {
        std::stable_sort(entries.begin(), entries.end(), before);
    } else {
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            std::rotate(std::upper_bound(entries.begin(), entry, *entry, before), entry, entry + 1);
    }
    QStringList unique;
    unique.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].compare(unique.last(), Qt::CaseInsensitive) != 0)
            unique.append(entries[i].toString());
    return unique;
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
