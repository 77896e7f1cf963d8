#pragma once

#include <QString>
#include <QStringList>

#include "import/ImportFields.h"
#include "import/ImportLoop.h"

// The import of family-tree lines: each line is one ancestor of a relative's
// own tree, the relative found by its key at the template's source. A locked
// tree is never written.
namespace AhnentafelImport {

using Settings = ImportFields::Settings;

// The loop of an ahnentafel import: one outcome word per line, the line
// logged with "," for "~" (a line with too few columns as it stands).
class AhnentafelImportLoop : public ImportLoop {
  public:
    explicit AhnentafelImportLoop(Settings settings) : m_settings(std::move(settings)) {}
    void Run(ImportContext& context) override;

  private:
    // False when the import ends at this line.
    bool ImportLine(ImportContext& context, const QString& line);
    // The outcome word of a line with enough fields.
    QString StoreLine(const QStringList& fields) const;

    Settings m_settings;
    qint64 m_sourceCode = -1;
    QString m_currentLine;
};

}  // namespace AhnentafelImport
