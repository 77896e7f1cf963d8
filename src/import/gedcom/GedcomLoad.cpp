#include "import/gedcom/GedcomLoad.h"

#include <QElapsedTimer>

#include "import/gedcom/GedcomFile.h"
#include "import/gedcom/GedcomLineReader.h"

namespace GedcomLoad {

Result StageFile(const QString& path, const std::function<void()>& yield) {
    Result result;
    std::optional<GedcomFile::Text> file = GedcomFile::Read(path);
    if (!file) return result;
    result.readAsLatin1 = file->readAsLatin1;
    result.staging = std::make_unique<GedcomStaging>();
    result.outcome = Outcome::SetUpFailed;
    if (!result.staging->CreateTables()) return result;

    constexpr int kYieldMilliseconds = 100;
    QElapsedTimer sinceYield;
    sinceYield.start();
    const auto yieldNowAndThen = [&] {
        if (!yield || sinceYield.elapsed() < kYieldMilliseconds) return;
        yield();
        sinceYield.restart();
    };
    GedcomLineReader reader;
    GedcomFile::ForEachLine(file->text, [&](QStringView line) {
        reader.ReadLine(line);
        yieldNowAndThen();
    });
    file.reset();
    result.outcome = Outcome::NoPeople;
    if (reader.Persons().isEmpty()) return result;
    try {
        result.staging->Stage(reader.Persons(), reader.Families(), yieldNowAndThen);
        result.outcome = Outcome::Staged;
    } catch (const DatabaseError& error) {
        result.outcome = Outcome::StageFailed;
        result.failure = error.Message();
    }
    return result;
}

}  // namespace GedcomLoad
