#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

// What the analysis lists show of their relatives, read for a whole list in one query.
class AnalysisRelatives {
  public:
    struct Relative {
        QString name;
        qint64 status = 0;
        qint64 dataSource = 0;
        // The note shown under the profile (Globals::GetProfileMRCANote), on one line.
        QString note;
        QString familyGroup;
    };

    // The stored relatives among the Ids; the notes are empty without a profile.
    static QHash<qint64, Relative> Read(const QVector<qint64>& relativeIds,
                                        std::optional<qint64> profileId);
    // The note with every line feed and every carriage return as "/".
    static QString OneLine(QString note);
};
