#pragma once

#include <QString>
#include <QStringList>

// The options of the open database, with their defaults. Most are kept in the
// database's Settings row; CurrentDatabase and dbFolder live in the options file.
class UserOptions {
public:
    UserOptions();

    qint64 OverlappingLength = 5;
    qint64 HideCMS = 7;
    qint64 HideSNPs = 500;
    qint64 ImportCMS = 7;
    qint64 ImportSNPs = 200;
    qint64 ImportLength = 2;
    bool ImportFalsePositives = false;
    QString CurrentDatabase;
    qint64 OpeningPage = 0;
    bool Privatize = false;
    bool LogDuplicates = false;
    bool LogMerges = false;
    qint64 ImportXCMS = 10;
    bool ImportAddRelatives = true;
    bool ShowImportHelp = true;
    QString dbFolder;  // the full native path of the database file itself
    qint64 ShowNewDays = 2;
    qint64 VersionNotes = 0;
    QStringList MatchPageOptions;
    qint64 MinSegmentLength = 5;
    QString BackupLocation;
    QString FormLetter;
    QStringList DisplayOptions;
    QStringList ImportOptions;
    qint64 HideMaxCMS = 10;
    bool LogSuccesses = false;
    bool SkipRelatives = false;
    QString BackupDirectory;
    QString ImportDirectory;
    bool AddGedMatchKits = false;
    bool UseMemoryJournal = false;
    bool DisplayNotes = false;
    QString ReplyLetter;
    qint64 PauseImport = 0;
    bool ReplaceData = false;
    bool CalcRelationship = false;
    QString ArchivedDomain = QStringLiteral("https://www.ancestry.com");
    qint64 MinimumTotalCMS = 20;
    qint64 MinimumComparisonCms = 10;
    bool EnableAutomaticBackup = false;
    bool DisplayLongestSegment = false;
    bool ProfileSpecificSearchResults = false;
    qint64 LastPagePanel = 0;
    qint64 LastRelativeId = -1;
    bool ShowRelativeSaveMsg = true;
    bool UsePrimaryKey = false;
    bool AssumeSingleNameIsSurname = false;
    bool HideWindow = true;
};
