#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "import/ImportFields.h"
#include "import/ImportLoop.h"

class Triangulation;

// The import of triangulation and ICW lines: each line names two relatives by
// their keys at the template's source and, for a triangulation, the segment
// they share. The lines of a map without a chromosome are ICW links.
class TriangulationImportLoop : public ImportLoop {
  public:
    explicit TriangulationImportLoop(ImportFields::Settings settings)
        : m_settings(std::move(settings)) {}
    void Run(ImportContext& context) override;

  protected:
    // Fills what a record takes from elsewhere than its line.
    virtual void StartRecord(Triangulation& pair) const;
    // Whether the key of a map pair is read; the others are passed over.
    virtual bool Honours(qint64 key) const;
    // The progress text of each line.
    virtual QString UpdateType() const;

  private:
    struct MapPair {
        qint64 key;
        qint64 fieldIndex;
    };

    void ReadColumnMap();
    // False when the template ends the import.
    bool ImportLine(ImportContext& context, const QString& line);
    // Empty, or the word of a line that is refused before it is stored.
    QString ReadFields(Triangulation& pair, const QList<QStringView>& fields) const;

    ImportFields::Settings m_settings;
    QVector<MapPair> m_map;  // the honoured pairs, in the map's order
    bool m_readsChromosome = false;
    qint64 m_sourceCode = -1;
};
