#pragma once

#include <QMap>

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

    // A stored relative holding the key at the source.
    static qint64 AddKeyedRelative(qint64 id, const QString& key, qint64 source,
                                   Values columns = {}) {
        Add("Relatives", {{"Id", id}, {"Relative_Name", QString("Relative %1").arg(id)}});
        for (const auto& [column, value] : columns)
            App::db->Execute("UPDATE Relatives SET " + column + " = ? WHERE Id = ?", {value, id});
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
