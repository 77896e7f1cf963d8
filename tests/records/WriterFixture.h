#pragma once

#include <QMap>
#include <algorithm>

#include "common/RecordFixture.h"

// The record fixture with what the writer tests read back: the outcome words
// counted by the import log, and stored relatives with their keys.
class WriterFixture : public RecordFixture {
protected:
    void TearDown() override {
        App::ImportState = App::ImportThreadState::NotRunning;
        RecordFixture::TearDown();
    }

    // Every counted outcome word with its count.
    static QMap<QString, qint64> Counted() {
        QMap<QString, qint64> words;
        for (const ErrorMessage& counter : App::ErrorMessages) words[counter.Desc] = counter.Qty;
        return words;
    }

    // A row of the table with the given columns, the changed ones put in their place.
    static qint64 AddChanged(const QString& table, Values given, Values changed) {
        QVector<std::pair<QString, QVariant>> columns(given.begin(), given.end());
        for (const auto& change : changed) {
            const auto same = [&change](const auto& column) {
                return column.first == change.first;
            };
            const auto found = std::find_if(columns.begin(), columns.end(), same);
            if (found == columns.end())
                columns.append(change);
            else
                found->second = change.second;
        }
        QStringList names;
        QVariantList values;
        for (const auto& [name, value] : columns) {
            names.append(name);
            values.append(value);
        }
        return App::db->InsertRow(table, names, values);
    }

    // A stored relative holding the key at the source.
    static qint64 AddKeyedRelative(qint64 id, const QString& key, qint64 source,
                                   Values columns = {}) {
        AddChanged("Relatives", {{"Id", id}, {"Relative_Name", QString("Relative %1").arg(id)}},
                   columns);
        Add("MatchKeys", {{"MatchSource", source},
                          {"MatchKey", key},
                          {"RelativeId", id},
                          {"IsNew", true},
                          {"isPrimaryKey", true}});
        return id;
    }

    static RowSet Row(const QString& table, qint64 id) {
        return App::db->Query("SELECT * FROM " + table + " WHERE Id = ?", {id});
    }

    static RowSet Pair(qint64 relativeId, qint64 profileId) {
        return App::db->Query(
            "SELECT * FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?",
            {relativeId, profileId});
    }
};
