#pragma once

#include <QDir>
#include <QFile>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "BuiltinTemplate.h"
#include "import/ImportLog.h"
#include "import/ImportWorker.h"
#include "records/DataTemplate.h"
#include "records/Profile.h"
#include "records/WriterFixture.h"
#include "support/LineTexts.h"

// Import loops run on the import thread's body over files read as the import
// reads them, for profile 1, with the built-in templates.
class ImportLoopFixture : public WriterFixture {
  protected:
    // What the import thread posts at its end.
    struct ImportEnd {
        QString endWord;
        QString updateType;
    };

    void SetUp() override {
        WriterFixture::SetUp();
        App::InitializeStaticArrays();
        QDir().mkpath(DataFolder());
        profile->Id = 1;
        profile->ProfileName = "Profile 1";
    }

    static DataTemplate Template(const QString& description) {
        return BuiltinTemplate(description);
    }

    // The lines of the file as the import reads them, its header row removed.
    QStringList ReadLines(const QString& fileText, const QString& fileName = "Import.csv") {
        const QString path = DataFolder() + "/" + fileName;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) ADD_FAILURE() << path.toStdString();
        file.write(fileText.toUtf8());
        file.close();
        platform.fileNames.push_back(path);
        std::optional<Utf8Lines> lines = App::ReadCSVFile("Import");
        if (!lines || lines->isEmpty()) {
            ADD_FAILURE() << "no lines read";
            return {};
        }
        lines->TakeFirst();
        return Texts(*lines);
    }

    // Runs the loop over the lines to the end of the import.
    static ImportEnd RunLoop(Globals::eImportType type, const QStringList& lines,
                             std::unique_ptr<ImportLoop> loop, const QString& title = "Import",
                             const std::function<void(ImportWorker&)>& beforeRun = {}) {
        using namespace std::chrono_literals;
        ImportSnapshot snapshot;
        snapshot.ImportType = type;
        snapshot.Lines = lines;
        snapshot.ProfileId = 1;
        snapshot.Options = App::Options;
        App::AddToLog({}, title, App::eLogFile::StartLog);
        App::ImportState = App::ImportThreadState::Running;
        ImportWorker worker(std::move(snapshot), std::move(loop), 1min);
        ImportEnd end;
        QObject::connect(&worker, &ImportWorker::Finished,
                         [&end](const QString& endWord, const QString& updateType) {
                             end = {endWord, updateType};
                         });
        if (beforeRun) beforeRun(worker);
        worker.Run();
        return end;
    }

    static QString LogText() {
        ImportLog::Flush();
        QFile log(ImportLog::FilePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
};
