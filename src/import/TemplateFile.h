#pragma once

#include <QString>
#include <optional>

#include "records/DataTemplate.h"

// A template file: one template as ten fields joined with "|", no line end:
// the nine fields of the template row with the source's short name inserted
// as the second field. A "|" inside a field cannot be written.
struct TemplateFile {
    static constexpr int kFieldCount = 10;

    // The text of a file, or of the clipboard copy (the nine-field template
    // row); every line break becomes "~".
    QString FileText() const;
    QString ClipboardText() const;

    // The file name to suggest for a description: every ":" becomes " - ",
    // and the name is kept a bare name in the folder of the save dialog.
    static QString SuggestedFileName(const QString& description);

    QString ShortName;
    DataTemplate Template;
};

// A template file read and checked before anything of it is used.
struct TemplateFileReading {
    std::optional<TemplateFile> file;
    QString problem;  // why it cannot be used; empty when it can
};

// Reads the text of a template file. It is refused unless it has ten fields,
// a provider, a source and a description that are not blank, an input type,
// a data type and a profile location of the editor's own (letter case aside)
// and a column map whose every entry is a key and a column.
TemplateFileReading ReadTemplateFile(const QString& text);

namespace TemplateFiles {
// Makes a source that the program does not know yet, with the next free
// source code, black, every input type, data type and profile location,
// base pairs divided and no relative data; it joins App::SourceList and the
// Sources table.
void AddSource(const QString& name, const QString& shortName);
}  // namespace TemplateFiles
