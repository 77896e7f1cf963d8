#pragma once

#include "import/TriangulationImportLoop.h"
#include "records/DataTemplate.h"

// The import of one relative's triangulations from a pasted GedMatch Tier 1
// segment search: the open relative is the first relative of every line, the
// line names only the second one and the segment.
class RelativeTriangulationImportLoop : public TriangulationImportLoop {
  public:
    RelativeTriangulationImportLoop(ImportFields::Settings settings, qint64 relativeId)
        : TriangulationImportLoop(std::move(settings)), m_relativeId(relativeId) {}

    // The template of that pasted page, made in memory rather than stored.
    static DataTemplate Template();
    // The template's settings; a line of the page has at least 10 fields.
    static ImportFields::Settings TemplateSettings(const UserOptions& options);

  protected:
    void StartRecord(Triangulation& pair) const override;
    bool Honours(qint64 key) const override;
    QString UpdateType() const override;

  private:
    qint64 m_relativeId;
};
