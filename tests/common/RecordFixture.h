#pragma once

#include <gtest/gtest.h>

#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <utility>

#include "app/App.h"
#include "support/AppFixture.h"
#include "support/FakeMainLink.h"
#include "support/TableRows.h"

// A fresh database with the profiles 1, 2 and 3 and a main window whose current
// profile is 1 unless a test says otherwise; rows are added column by column.
// Foreign keys are enforced, so rows that name a relative need its row.
class RecordFixture : public AppFixture {
  protected:
    using Values = std::initializer_list<std::pair<QString, QVariant>>;

    void SetUp() override {
        AppFixture::SetUp();
        App::Options = UserOptions();
        OpenNewDatabase();
        for (const char* name : {"Profile 1", "Profile 2", "Profile 3"})
            Add("Profiles", {{"Name", name}});
        main.currentProfile = 1;
    }

    static void AddRelatives(std::initializer_list<qint64> ids) {
        for (const qint64 id : ids)
            Add("Relatives", {{"Id", id}, {"Relative_Name", QString("Relative %1").arg(id)}});
    }

    static qint64 Add(const QString& table, Values values) {
        QStringList columns;
        QVariantList bound;
        for (const auto& [column, value] : values) {
            columns.append(column);
            bound.append(value);
        }
        return App::db->InsertRow(table, columns, bound);
    }

    // The first column of the first row; an invalid value when there is no row.
    static QVariant Read(const QString& sql, const QVariantList& values = {}) {
        return TableRows::Read(sql, values);
    }

    static qint64 Count(const QString& table, const QString& where = "1",
                        const QVariantList& values = {}) {
        return TableRows::Count(table, where, values);
    }

    // The first column of every row, as integers.
    static QVector<qint64> Ids(const QString& sql, const QVariantList& values = {}) {
        QVector<qint64> ids;
        RowSet rows = App::db->Query(sql, values);
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) ids.append(rows.Value(0).toLongLong());
        return ids;
    }

    // Makes every statement that changes the table fail, as a locked or damaged table would.
    static void RefuseWrites(const QString& table) { TableRows::RefuseWrites(table); }

    FakeMainLink main;
};
