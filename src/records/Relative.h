#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class RowSet;
namespace Writer {
class Changes;
}

// One relative: a person whose DNA matches a profile, as one testing company
// or tool reports it. Its fields follow the Relatives table.
class Relative {
public:
    Relative();
    // Stores the relative: a relative that its key does not find is inserted
    // with its keys; a stored one is completed under the import options. Unless
    // skipProfileLink, the relative is then linked to its profile; its web links
    // are stored last. Gives the relative's Id, or -1 when it was refused
    // (ErrorMsg names why) or a database error stopped it (ErrorMsg holds
    // "Database Error: " and the message; nothing of the record is kept).
    // currentProfileId stands for the main window's current profile: the
    // import passes the profile it took at its start.
    qint64 AddRelativeToDatabase(bool skipProfileLink, std::optional<qint64> currentProfileId);
    // The same for the windows: the main window's current profile, and none
    // while an import runs.
    qint64 AddRelativeToDatabase(bool skipProfileLink);
    // AddRelativeToDatabase, linked to the current profile, for a relative
    // whose PrimaryKey the caller has just found unknown at DataSource in its
    // open transaction: the key is not looked up again, and the new rows need
    // no lookup of stored links.
    qint64 AddUnknownRelative();
    // Records a key of this stored relative at the source, unless a key row
    // already holds it there (at any source for the code -1). False for an
    // empty key, a record not stored, or a database error.
    bool AddMatchKeyRecord(qint64 sourceCode, const QString& key, const QString& name);
    // Creates or updates the relative's RelativeToProfile row with the totals
    // and side that the record carries. Without a current profile nothing is
    // written. A ProfileId of -1 takes the current profile, or the profile that
    // holds ProfileKey when that is given (nothing is written when none does).
    void AddProfileToRelative(std::optional<qint64> currentProfileId);
    // Sets the sharing flags or the status from a 23andMe sharing state; no
    // flag is ever cleared.
    void Set23andMeSharing(const QString& state);
    static QString FormatSurnameList(const QString& text);
    // Surname_List from an imported field, formatted here once: the write
    // stores it as it is unless Surname_List is changed afterwards.
    void SetImportedSurnameList(const QString& text);
    // Blanks and brackets removed, the parts between commas on lines of their own.
    static QString FormatEthnicity(const QString& text);
    // Line breaks and tabs become commas, "&amp;" becomes "&".
    static QString FormatLocations(const QString& text);
    // Stores a non-empty name with the key's first row at the source. A
    // database error passes to the caller.
    static void UpdateKeyName(const QString& key, qint64 sourceCode, const QString& name);

    QString Relative_Name;
    QString About;
    QString Locations;
    QString Contact_Name;
    QString Family_Tree;  // the address of the relative's family tree
    QString Email;
    QString Phone;
    QString Notes;
    QString Research_Notes;
    qint64 Status = 0;  // 0 "New" to 15; 12 "No Sharing"
    QString ErrorMsg;   // the outcome word of a refusal
    QString Maternal_Halogroup;
    QString Paternal_Halogroup;
    QString Surname_List;
    QString Short_Note;
    QString Sex;
    QString Ancestor_List;
    QString OtherLink;  // the address of the relative's DNA profile page
    QString Profile_23andMe;
    QString Archived_URL;
    QString Ethnicity;
    QDateTime Status_Date;
    qint64 DataSource = -1;  // the source code of the data; -1 for none
    QString Archived_Admin;
    bool hasHint = false;
    QString M23_URL;
    bool M23_Sharing = false;
    bool M23_OpenSharing = false;
    QString Side;
    bool isNew = false;
    QString PrimaryKey;    // the relative's key at the source
    QString SecondaryKey;  // a second key at the same source
    qint64 Id = -1;        // -1 while not stored
    qint64 TotalSegments = 0;
    double TotalCMS = 0;
    QString ProfileKey;     // the profile's own key at the source
    qint64 ProfileId = -1;  // -1: the current profile
    QString UserDefined;

private:
    qint64 Add(bool skipProfileLink, std::optional<qint64> currentProfileId, bool isKeyUnknown);
    // The write of the relative's link to its profile, decided before anything is written.
    struct ProfileLinkWrite;
    // The update that completes the stored row of the relative that the key
    // found, decided while the row is read; none when the relative is gone.
    std::optional<Writer::Changes> CompletedStoredRelative() const;
    // The columns of that row which the completion compares, by their index.
    struct StoredRow;
    // The keys of a relative that is gone are dropped, and the relative counts as new.
    void DropKeysOfGoneRelative();
    void InsertRelative();
    void InsertKey(qint64 sourceCode, const QString& key, const QString& name);
    // AddMatchKeyRecord for a stored relative, a database error passing to the caller.
    void InsertKeyIfNew(qint64 sourceCode, const QString& key, const QString& name);
    // The update that completes the stored relative from its row.
    Writer::Changes CompletedColumns(const StoredRow& stored) const;
    // AddProfileToRelative, a database error passing to the caller. A decided
    // side of a stored link is replaced only with replaceDecidedSide.
    void LinkToProfile(std::optional<qint64> currentProfileId, bool replaceDecidedSide);
    ProfileLinkWrite DecideProfileLink(std::optional<qint64> currentProfileId,
                                       bool replaceDecidedSide);
    // The side rule of the link for a stored link, without its totals.
    ProfileLinkWrite DecideSide(bool replaceDecidedSide) const;
    void WriteProfileLink(const ProfileLinkWrite& write);
    // The columns of the relative's first link to ProfileId that its update
    // compares, by their index, read while the statement holds the row.
    struct StoredLink;
    QString SideCode() const;
    // hasNoLinks: the caller knows that none is stored, so none is looked up.
    void SaveLinks(bool hasNoLinks);
    // Whether SaveLinks stores a web link.
    bool StoresWebLinks() const;
    void RemoveAddedRows();
    void TellNoProfile();
    QString StoredSurnameList() const;
    // The stored list with this record's list, as Surname_List stores them.
    QString MergedSurnameList(const QString& stored) const;
    // The stored addresses with this record's, as Contact_Email stores them.
    QString MergedEmails(const QString& stored) const;
    void InsertProfileLink(const QString& side);
    // The update of the stored link: the stored totals raised and the side as given.
    Writer::Changes ProfileLinkChanges(const StoredLink& pair, const QString& side) const;

    QString m_importedSurnameList;  // the formatted list that SetImportedSurnameList gave
};
