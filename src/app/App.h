#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "app/UserOptions.h"
#include "common/SurnameDictionary.h"
#include "db/Database.h"
#include "db/RowSet.h"
#include "db/Statement.h"
#include "records/ErrorMessage.h"
#include "records/FalsePositive.h"
#include "records/ImportItem.h"
#include "records/Providers.h"
#include "records/Sources.h"

class QWidget;
class Utf8Lines;

// The one application object: the open database and its state, the options,
// the built-in vocabulary and what the running import shares with the pages.
class App {
public:
    App() = delete;

    enum class ImportThreadState { NotRunning, Running, Waiting, Suspended, Sleeping };
    enum class eLogFile { StartLog = 0, AddEntry = 1, EndLog = 2 };

    struct FileType {
        QString name;
        QString extension;
        QString Filter() const { return name + " (*." + extension + ")"; }
    };

    // Database and start-up state
    static inline std::unique_ptr<Database> db;
    static inline bool isConnected = false;
    static inline bool AppLoaded = false;
    static inline bool isClosing = false;
    static inline bool QuitRequested = false;
    // Set by the end after an unexpected error: the program ends without the
    // questions of an ordinary quit, whatever its windows hold.
    static inline bool EndingOnError = false;
    // Why the last open of a database failed, in words for the user; empty when
    // it gave no reason.
    static inline QString OpenFailure;
    // The last open refused a sound file for a cause outside it: another
    // running program has it open, or it or its folder is read-only. The
    // options that name the file stay as they are.
    static inline bool OpenRefused = false;
    // A file just checked page by page (a restored backup), whose next open
    // does not read it whole again before its first write.
    static inline QString CheckedFile;
    static inline UserOptions Options;
    static inline bool UseResizeMyControls = false;
    static inline bool Delta = false;
    // The web address of the testing company whose shared-matches pages the
    // ICW entry window reads, without a trailing "/".
    static inline QString ICWDomain = QStringLiteral("https://www.ancestry.com");
    // True while a search fills a relative list; the list's popups then reload nothing.
    static inline bool SearchOn = false;
    static inline bool IsAppActive = true;
    // Privacy form of names: initials and surname instead of a scramble; not stored.
    static inline bool UseInitialsLastName = false;
    static inline std::atomic<ImportThreadState> ImportState{ImportThreadState::NotRunning};
    // The ancestors confirmation window while it exists, shown or hidden.
    static inline QPointer<QWidget> ConfirmAncestorsWindow;
    // The template editor while it is shown; at most one exists.
    static inline QWidget* EditTemplateWindow = nullptr;
    // The relative page's ICW entry window while it is shown; at most one exists.
    static inline QWidget* AddRelativeWindow = nullptr;
    // The alternate surname spellings window while it is shown.
    static inline QWidget* SurnameWindow = nullptr;
    // The pasted-ahnentafel import window and the pedigree chart while shown; at most one each.
    static inline QWidget* AhnentafelWindow = nullptr;
    static inline QWidget* PedigreeWindow = nullptr;
    // The Segment Details window while it is shown; at most one exists.
    static inline QWidget* SegmentWindow = nullptr;
    // The working-document window while it is shown; at most one exists.
    static inline QWidget* DocumentAncestorWindow = nullptr;
    // The research-profile window while it is shown.
    static inline QWidget* ResearchProfileWindow = nullptr;
    // The notes replacement window while it is shown; at most one exists.
    static inline QWidget* ReplaceWindow = nullptr;
    // The relative list page's advanced-search window while it is shown.
    static inline QWidget* AdvancedSearch = nullptr;

    // Vocabulary and run-time data
    static inline QVector<qint64> ChrSize;
    static inline QVector<QColor> DefaultColors;
    static inline QVector<FalsePositive> FalsePositiveDefault;
    static inline QVector<ImportItem> ImportItems;
    static inline QVector<Providers> ProviderList;
    static inline QVector<Sources> SourceList;
    static inline QVector<FalsePositive> FalsePositives;
    static inline SurnameDictionary MySurnames;
    static inline QVector<ErrorMessage> ErrorMessages;
    static inline qint64 RecordsAdded = 0;
    static inline QString ImportTitle;
    static inline bool LogFileAvailable = true;
    static inline std::mt19937 Randomizer;
    static inline FileType dbType, dbDecrypted, csvType, textType, gedcomType;

    // Colour constants
    static inline const QColor ColorWhite{0xFF, 0xFF, 0xFF};
    static inline const QColor ColorGrid{0xCF, 0xE9, 0xE0};
    static inline const QColor ColorSelected{0xEC, 0xCA, 0xA3};
    static inline const QColor ColorBlack{0x00, 0x00, 0x00};
    static inline const QColor ColorGrey{0x80, 0x80, 0x80};
    static inline const QColor ColorLightGrey{0xEA, 0xEA, 0xEA};
    static inline const QColor ColorTopLeft{0x35, 0x6A, 0x6A};
    static inline const QColor ColorBottomRight{0xA5, 0xD6, 0xC6};
    static inline const QColor ColorGreyBackground{0xE3, 0xE3, 0xE3};
    static inline const QColor ColorMaternal{0x7E, 0x03, 0x03};
    static inline const QColor ColorPaternal{0x1A, 0x1A, 0x83};
    static inline const QColor ColorMRCA{0xEF, 0xDD, 0xFA};
    static inline const QColor ColorRose{0xFF, 0xAE, 0xAE};
    static inline const QColor ColorYellow{0xF2, 0xF2, 0x87};
    static inline const QColor ColorPurple{0xF6, 0xD6, 0xFC};
    static inline const QColor SelectedColor{0x07, 0xFF, 0x00};
    static inline const QColor NotSelectedColor{0xFF, 0xFF, 0xFF};

    // Text constants
    static QString Tab() { return QStringLiteral("\t"); }
    static QString CR() { return QStringLiteral("\r"); }
    static QString LF() { return QStringLiteral("\n"); }
    static QString CRLF() { return QStringLiteral("\r\n"); }
    static QString Quotes() { return QStringLiteral("\""); }
    static QString Comma() { return QStringLiteral(","); }

    // Version: the release number is shown in the version text and marks the
    // release whose what's-new message a database has shown.
    static constexpr int ReleaseNumber = 12;
    static QString VersionText();
    static QString CreditLine();

    // Start-up and shut-down
    static void Event_Open();
    static void Event_Close();
    static void Event_Activate() { IsAppActive = true; }
    static void Event_Deactivate() { IsAppActive = false; }
    static void Event_UnhandledException(const QString& message);
    static void InitializeApp();
    static void InitializeStaticArrays();
    static void SaveSources();
    static void SaveProviders();
    static void StartTimers();
    static void Quit();
    static int RandomGen();
    static QColor GetColor(qint64 index);

    // Queries and statements
    static std::optional<RowSet> GetData(const QString& sql, const QVariantList& values = {});
    // The same query stepped row by row without holding the rows, for long
    // lists; a failure is reported as GetData reports it and ends the rows.
    static void EachRow(const QString& sql, const QVariantList& values,
                        const std::function<void(const Statement& row)>& take);
    static bool dbExecute(const QString& sql, const QVariantList& values = {});
    static void SetInMemoryJournaling(bool enable, bool quiet);

    // Opening, creating and upgrading the database
    static bool OpenDatabase();
    static bool CreateTSKDatabase(const QString& path);
    static bool CreateDatabaseTables();
    static bool AddColumn(const QString& column, const QString& table, const QString& type);
    static bool CreateIndex(const QString& name, const QString& target);
    static void FixColors();
    static void FixGrpQuotes();
    static void RemoveQuotes(const QString& table, const QString& column);
    static QString SelectDatabaseDialog(const QString& action, bool newOptions);
    // Copies the database file: the automatic backup (no source, no destination),
    // backups, save-as, restore over the working file, or a decrypted copy.
    static void CopyDatabase(const QString& message, const QString& source,
                             const QString& destination, bool decrypt);

    // Options file and data folders
    static QString DataFolderPath();
    static QString GetDefaultFolder();
    static QString GetBackupFolder();
    static void CreateOptionsFile();
    static void LoadOptions();
    static void LoadDelta();
    static void SaveOptions();
    static void DeleteOptionsFile();
    static QString AskUser();

    // Settings row, surnames, false positives
    static void LoadSettings();
    // Writes the options into the Settings row, only where a value changed.
    // Nothing to write while no database is open or the program closes. False
    // when the row could not be written; the caller then tells the user
    // (ShowSettingsFailure), since only it knows what did not happen.
    static bool SaveSettings();
    static void ShowSettingsFailure();
    static inline std::optional<DatabaseError> SettingsFailure;
    static void LoadMySurnames();
    // Follows a stored row's change in the dictionary: the rows of the
    // replaced standard surnames became the row of the standard surname with
    // those spellings (none: the rows were deleted). Where the rows' order
    // decides, the dictionary is read again; a failed read reaches the caller.
    static void UpdateMySurnameRow(const QStringList& replaced, const QString& standard,
                                   const QString& spellings);
    static void SaveMySurnames();
    static void LoadFalsePositives();

    // Dialogs. A question of up to three buttons: true for the action button,
    // false for the alternate one; the cancel button quits. "~" in the message
    // becomes a line break.
    static bool YesNoQuit(const QString& title, const QString& message, const QString& explanation,
                          const QString& action, const QString& alternate, const QString& cancel);

    // Import log and outcome counters (src/import/ImportLog.cpp)
    static void AddToLog(const QString& status, const QString& detail, eLogFile mode);
    static void WriteToLog(const QString& line, eLogFile mode);
    static qint64 CheckForErrors();
    static void WriteImportList(const QString& templateName, qint64 addedCount);

    // Import files (src/import); ReadCSVFile gives nullopt when no file was chosen
    // or reading failed
    static std::optional<Utf8Lines> ReadCSVFile(const QString& title);
    static QString ConvertToTabDelimitedLine(QStringView text);
    static QString ReadTextFile(const QString& title);
    // Writes the content to a file of that type that the user names; the name
    // gets the type's extension. False when nothing was written.
    static bool WriteTextFile(const QString& suggestedName, const QString& title,
                              const FileType& type, const QString& content);

private:
    static bool RunSchemaStep();
    // The loads and repairs of an open, after the schema step.
    static void LoadEverything();
    static void RenameSettingsColumns();
    static void FinishStartUp();
    static QString OpenIssueExplanation();
};
