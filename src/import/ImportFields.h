#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/UserOptions.h"
#include "records/Profile.h"

struct DataTemplate;

// Reading the fields of an import line through a template's column map. Every
// import loop reads its fields with these, so that a column outside the line
// can never be read.
namespace ImportFields {

// A column of the map that names no field of the line.
class FieldMissing : public std::out_of_range {
  public:
    FieldMissing() : std::out_of_range("column outside the line") {}
};

// The field at a 0-based index; throws FieldMissing outside the line.
const QString& FieldAt(const QStringList& fields, qint64 index);
// The field index of a column text: the whole number of (its number - 1).
qint64 FieldIndex(const QString& columnText);
// The field that a column text names; throws FieldMissing outside the line.
const QString& FieldOfColumn(const QStringList& fields, const QString& columnText);
// A chromosome field: its leading whole number, "X" (any case) and 98 as 23.
qint64 Chromosome(QStringView field);

// Calls apply(key, columnText) for every pair of the map, in its order; a pair
// that is not exactly a key and a column is passed over. The key is the
// leading whole number of its text, so "26.0" is key 26.
void ForEachPair(const QString& columnMap,
                 const std::function<void(qint64 key, const QString& columnText)>& apply);

// The same with the field index of each pair's column (see FieldIndex).
void ForEachField(const QString& columnMap,
                  const std::function<void(qint64 key, qint64 fieldIndex)>& apply);

// Runs a loop's work. A stop passes on; any other failure ends the loop with
// "Import Aborted" and the line it was reading.
void RunOrAbort(const QString& currentLine, const std::function<void()>& work);

// What an import loop reads besides its lines, fixed when the import starts.
struct Settings {
    QString InputColumns;  // the template's column map
    QString MatchSource;   // the name of the template's source
    bool UseCurrentProfile = false;
    qint64 MinimumColumnCount = 0;  // the highest column the map names
    std::shared_ptr<const Profile> CurrentProfile;
    UserOptions Options;
};

// The highest column number that a column map names; 0 for none.
qint64 MinimumColumnCount(const QString& columnMap);
// The settings of an import through that template.
Settings FromTemplate(const DataTemplate& importTemplate,
                      std::shared_ptr<const Profile> currentProfile, const UserOptions& options);

}  // namespace ImportFields
