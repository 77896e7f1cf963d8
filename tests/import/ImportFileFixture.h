#pragma once

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>

#include "import/BuiltinTemplates.h"
#include "import/ImportLog.h"
#include "import/TemplateRows.h"
#include "records/Profile.h"
#include "records/WriterFixture.h"

// Company files read as the import reads them, for profile 1, with the built-in
// templates and the import log that the import writes.
class ImportFileFixture : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        App::InitializeStaticArrays();
        QDir().mkpath(DataFolder());
        profile->Id = 1;
        profile->ProfileName = "Profile 1";
    }

    static DataTemplate Template(const QString& description) {
        for (const QString& row : BuiltinTemplates::Rows()) {
            std::optional<DataTemplate> parsed = TemplateRows::Parse(row);
            if (parsed && parsed->Description == description) return *parsed;
        }
        ADD_FAILURE() << description.toStdString();
        return {};
    }

    // The lines of the file as the import reads them, its header row dropped.
    QStringList FileLines(const QString& fileText, const QString& fileName) {
        const QString path = DataFolder() + "/" + fileName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileText.toUtf8());
        file.close();
        platform.fileNames.push_back(path);
        std::optional<QStringList> lines = App::ReadCSVFile("Import");
        EXPECT_TRUE(lines && !lines->isEmpty());
        if (!lines || lines->isEmpty()) return {};
        lines->removeFirst();
        return *lines;
    }

    static QString LogText() {
        ImportLog::Flush();
        QFile log(ImportLog::FilePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
};
