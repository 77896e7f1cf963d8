#pragma once

#include <QString>
#include <QStringList>

// The options of the open database, with their defaults. Most are kept in the
// database's Settings row; CurrentDatabase and dbFolder live in the options file.
class UserOptions {
public:
    static inline const QString DefaultArchivedDomain = QStringLiteral("https://www.ancestry.com");

    UserOptions();

    // The chromosome browser's list: read from the page and the current
    // profile before a save, put back onto them after a load.
    void UpdateMatchPageOptions();
    void SetMatchPageOptions();
    // The display and import lists: rebuilt from the fields before a save,
    // copied into the fields after a load.
    void SetDisplayOptions();
    void UpdateDisplayOptions();
    void UpdateImportOptions();
    void SetImportOptions();

    // Takes a web address of the form "http(s)://host" for ArchivedDomain;
    // refuses anything else, keeping the value it has.
    bool SetArchivedDomain(const QString& address);
    static bool IsArchivedDomain(const QString& address);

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
    QString ArchivedDomain = DefaultArchivedDomain;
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
    // The line that the working document's signature block begins with.
    QString SignatureText;
};
