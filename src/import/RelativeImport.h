#pragma once

#include <QString>

#include "import/ImportFields.h"
#include "import/ImportLoop.h"
#include "import/RepeatedKeys.h"
#include "import/Utf8Lines.h"
#include "records/Relative.h"

// The import of a relative list: one line per relative, which creates the
// relative or completes the stored one and links it to its profile.
namespace RelativeImport {

using Settings = ImportFields::Settings;

// One import line (fields joined with "~") as a relative. It only looks keys
// up; a refused line comes back with its outcome word in ErrorMsg.
Relative FormatRelative(const QString& line, const Settings& settings);

// The loop of a relatives import: stores every accepted line through the
// relative writer and logs every refusal with the line as it was read.
class RelativeImportLoop : public ImportLoop {
  public:
    explicit RelativeImportLoop(Settings settings) : m_settings(std::move(settings)) {}
    void Run(ImportContext& context) override;

  private:
    // The line of that number in lines.
    void ImportLine(const Utf8Lines& lines, qsizetype number);

    Settings m_settings;
    RepeatedKeys m_repeats;
    QString m_currentLine;
};

}  // namespace RelativeImport
