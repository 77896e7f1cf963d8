#include "support/AppFixture.h"

#include <QDir>

#include "app/App.h"
#include "app/DatabaseLock.h"

void AppFixture::SetUp() {
    m_savedHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(m_home.path()).mkpath("Documents");
    App::db.reset();
    App::isConnected = false;
    App::AppLoaded = false;
    App::isClosing = false;
    App::QuitRequested = false;
    App::EndingOnError = false;
    App::UseResizeMyControls = false;
    App::Delta = false;
    App::UseInitialsLastName = false;
    App::ImportState = App::ImportThreadState::NotRunning;
    App::ErrorMessages.clear();
    App::InitializeApp();
}

void AppFixture::TearDown() {
    App::db.reset();
    Globals::UnlockDatabase();
    App::isConnected = false;
    qputenv("HOME", m_savedHome);
}

QString AppFixture::DataFolder() const {
    return QDir(m_home.path()).filePath("Documents/Tesselkin");
}

void AppFixture::OpenNewDatabase(const QString& fileName) {
    App::GetDefaultFolder();
    // As the database choice dialog's "New" leaves it: the file made and remembered.
    ASSERT_TRUE(App::CreateTSKDatabase(QDir(DataFolder()).filePath(fileName)));
    App::isConnected = App::OpenDatabase();
    ASSERT_TRUE(App::isConnected) << "messages: " << platform.messages.join(" | ").toStdString();
    // The tests look at the boxes of the work that follows, not at the open's own.
    platform.works.clear();
    platform.workSteps.clear();
    platform.workAsks = 0;
    platform.workLabels.clear();
    platform.endedWorks = 0;
}
