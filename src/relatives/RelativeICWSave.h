#pragma once

#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

// One row of the ICW entry list, as typed or pasted.
struct ICWEntry {
    QString name;
    QString key;
    QString cMs;
    QString segments;
    QString hint;  // "Yes" when the page showed a common ancestor
};

// What the ICW entry form holds when it is saved.
struct ICWForm {
    qint64 relativeId = -1;  // -1: a new relative
    qint64 source = -1;
    QString name;
    QString key;
    // The totals the user entered; none keeps the stored ones.
    std::optional<double> cMs;
    std::optional<qint64> segments;
    QVector<ICWEntry> icws;
};

// Stores a relative with its key at the source, its link to the current
// profile and one ICW pair per listed ICW, creating the ICW relatives that the
// source does not know yet. Every write happens in one transaction: a database
// error is reported and leaves the database as it was.
class RelativeICWSave {
  public:
    explicit RelativeICWSave(ICWForm form);

    enum class Outcome { Saved, Stopped };
    // Stopped: the user was told why, declined, or a database error was reported.
    Outcome Save();

    // The relative the form stands for once saved.
    qint64 Id = -1;
    // The ICW pairs stored.
    int Added = 0;

  private:
    enum class KeyStep { Stop, Create, Rename, Insert, Keep };
    // Settles which relative the form stands for and how its key is stored;
    // asks and refuses before anything is written.
    KeyStep SettleMatchKey();
    // Every write of the save in one transaction; the writer's reason when it
    // stored no relative, and then nothing is kept.
    std::optional<QString> SaveAll(KeyStep step);
    // The writer's reason when it stored no relative.
    std::optional<QString> SaveMatchKey(KeyStep step);
    void SaveRTP(qint64 relativeId, std::optional<double> cMs, std::optional<qint64> segments);
    // related: the relatives paired with this one, complete when isComplete;
    // a stored pair joins it.
    void SaveICW(const ICWEntry& entry, QSet<qint64>& related, bool isComplete);
    qint64 ICWRelative(const ICWEntry& entry);

    ICWForm m_form;
    qint64 m_profileId = -1;
    qint64 m_keyRowId = -1;
};
