#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"

// A fresh application state for each test: a temporary home folder (so the
// data folder is "<home>/Documents/Tesselkin"), a scripted platform and no
// open database.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the data folder and opens (creating) a database file in it.
    void OpenNewDatabase(const QString& fileName = "Test.sqlite");
    QString DataFolder() const;
    QString HomeFolder() const { return m_home.path(); }

    ScriptedPlatform platform;

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
};
