#pragma once

#include <QDateTime>
#include <QString>

// One relative: a person who matches one or more profiles. So far it holds
// what the record of a profile person needs: a name, the key by which one
// source knows the person, and the profile.
class Relative {
public:
    Relative();

    // Stores a relative that its key does not find yet: the Relatives row, its
    // key in MatchKeys and, unless skipProfileLink, its link to the profile.
    // Gives the relative's Id, or -1 when nothing was stored (ErrorMsg says why
    // for a refusal). A relative that the key finds is given back as it is.
    qint64 AddRelativeToDatabase(bool skipProfileLink);

    qint64 Id = -1;
    QString Relative_Name;
    qint64 ProfileId = -1;
    QString PrimaryKey;
    qint64 DataSource = -1;
    qint64 Status = 0;
    QDateTime Status_Date;
    QString ErrorMsg;

private:
    void InsertRelative();
    bool AddMatchKeyRecord(qint64 sourceCode, const QString& key, const QString& name);
    void AddProfileToRelative();
};
