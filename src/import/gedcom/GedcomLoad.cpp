/*
 * Loads a GEDCOM file into a new staging database and words the outcome for the user. Each decoded
 * line goes to the line reader, which hands every finished person on to the staging; links and
 * families follow after the last line. One transaction spans all of this and is committed only
 * when the whole input has been read.
 */
#include "import/gedcom/GedcomLoad.h"

#include <QElapsedTimer>
#include <QFile>

#include "db/Transaction.h"
#include "import/gedcom/GedcomFile.h"
#include "import/gedcom/GedcomLineReader.h"

namespace GedcomLoad {

namespace {

constexpr int kYieldMilliseconds = 100;
constexpr int kIdsNamed = 20;

QString NoPeopleMessage(const Result& load) {
    const QString none = "No people found in this file: ";
    if (!load.hasPersonRecord) return none + "it holds no INDI record.";
    if (load.firstUnreadPerson.isEmpty()) return none + "no INDI record could be read.";
    return none + "no INDI record could be read. The first is:~" + load.firstUnreadPerson;
}

QString RepeatedIdsMessage(const QStringList& ids) {
    QString message = "These records were left out because an earlier record has the same id: " +
                      ids.mid(0, kIdsNamed).join(", ");
    // With 23 ids the first 20 are named, followed by "and 3 more".
    if (ids.size() > kIdsNamed) message += QString(" and %1 more").arg(ids.size() - kIdsNamed);
    return message;
}

// Reads and stages every line; false when the device could not be read.
bool ReadAndStage(QIODevice& device, GedcomStaging& staging, Result& result,
                  const std::function<void()>& yield) {
    QElapsedTimer sinceYield;
    sinceYield.start();
    GedcomLineReader reader([&](Individual& person) { return staging.AddAncestor(person); });
    const std::optional<GedcomFile::Reading> reading =
        GedcomFile::ReadLines(device, [&](QStringView line) {
            reader.ReadLine(line);
            // The clock is read after each line and restarted once yield returns, so the time
            // spent in yield does not count towards the next 100 ms.
            if (!yield || sinceYield.elapsed() < kYieldMilliseconds) return;
            yield();
            sinceYield.restart();
        });
    if (!reading) return false;
    result.isDecodedByGuess = reading->isDecodedByGuess;
    // Finish has to run before Families is used, because it sets the numbers of the families,
    // their parents and children.
    staging.SetLinks(reader.Finish());
    staging.Step2(reader.Families());
    result.repeatedIds = reader.RepeatedIds();
    result.hasPersonRecord = reader.hasPersonRecord();
    result.firstUnreadPerson = reader.FirstUnreadPerson();
    result.outcome = reader.PersonsKept() > 0 ? Outcome::Staged : Outcome::NoPeople;
    return true;
}

}  // namespace

Result StageFile(const QString& path, const std::function<void()>& yield) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return Stage(file, yield);
}

Result Stage(QIODevice& device, const std::function<void()>& yield) {
    Result result;
    auto staging = std::make_unique<GedcomStaging>();
    // Holds for the early return below; the later steps replace it.
    result.outcome = Outcome::SetUpFailed;
    if (!staging->CreateTables()) {
        result.staging = std::move(staging);
        return result;
    }
    try {
        Transaction transaction(staging->inMemoryDB());
        // Leaves before Commit and gives up the staging, so the caller sees Unreadable with no
        // staging.
        if (!ReadAndStage(device, *staging, result, yield)) return Result{};
        transaction.Commit();
    } catch (const DatabaseError& error) {
        // Unlike after a failed read, the staging is still handed over, together with the error
        // text.
        result.outcome = Outcome::StageFailed;
        result.failure = error.Message();
    }
    result.staging = std::move(staging);
    return result;
}

QStringList Messages(const Result& load) {
    switch (load.outcome) {
        case Outcome::NoPeople:
            return {NoPeopleMessage(load)};
        case Outcome::StageFailed:
            return {"In Memory Database: " + load.failure};
        case Outcome::Staged: {
            QStringList messages;
            if (!load.repeatedIds.isEmpty()) messages.append(RepeatedIdsMessage(load.repeatedIds));
            if (load.isDecodedByGuess)
                messages.append(
                    "This file is not UTF-8 text: accented letters may be shown wrongly");
            return messages;
        }
        // Unreadable and SetUpFailed have no text here.
        default:
            return {};
    }
}

}  // namespace GedcomLoad
