/*
 * Reads the persons for a fixed set of chart numbers into memory and answers lookups from there,
 * for a relative's or a profile's tree. Read must run before ById or BySequence, and their
 * pointers last only until the next Read, which clears the list. The static functions work
 * directly on the Ahnentafel table and leave that list alone, so a change made by Update or Add
 * shows up in the lookups only after another Read.
 */
#include "ancestors/PedigreePersons.h"

#include <QStringList>
#include <algorithm>

#include "common/Conversions.h"
#include "common/Surnames.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace {

QString YearText(qint64 year) { return year > 0 ? QString::number(year) : QString(); }

// One mark per box, so the IN list takes exactly the kBoxes numbers that Read binds.
QString NumberParameters() {
    QStringList marks;
    for (int i = 0; i < PedigreePersons::kBoxes; ++i) marks.append("?");
    return marks.join(", ");
}

}  // namespace

PedigreePersons::PedigreePersons(Database& db, bool relativeTree)
    : m_db(db), m_relativeTree(relativeTree) {}

PedigreePersons::~PedigreePersons() = default;

// Both queries give the same eight columns in the same order, so Read can use one set of
// positions. The profile's table is read with '' in the surname's place, its Name column holding
// the whole name.
QString PedigreePersons::Query(bool relativeTree) {
    if (relativeTree)
        return "SELECT Id, Sequence, Name, Surname, BirthYear, BirthPlace, DeathYear, DeathPlace "
               "FROM Ahnentafel WHERE RelativeId = ? AND Sequence IN (" +
               NumberParameters() + ")";
    return "SELECT Id, Seq, Name, '', Birth_Date, Birth_Location, Death_Date, Death_Location "
           "FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq IN (" +
           NumberParameters() + ")";
}

void PedigreePersons::Read(qint64 ownerId, const Numbers& numbers) {
    m_persons.clear();
    // The statement is prepared on the first read and reused, which works because the tree kind is
    // fixed for the object's life.
    if (!m_query) m_query = std::make_unique<Statement>(m_db, Query(m_relativeTree));
    // Needed before binding again, as an earlier Read that threw while stepping never reached its
    // closing reset.
    m_query->Reset();
    m_query->BindValue(1, ownerId);
    // Parameter 1 is the owner, so box 0 goes to parameter 2 and box 30 to parameter 32.
    for (int i = 0; i < kBoxes; ++i) m_query->BindValue(i + 2, numbers[i]);
    while (m_query->Step()) {
        Person person{m_query->Integer(0),
                      m_query->Integer(1),
                      m_query->Text(2),
                      m_query->Text(3),
                      {},
                      m_query->Text(5),
                      {},
                      m_query->Text(7)};
        // A relative's years are numbers and turn into text, with 0 becoming empty; a profile's
        // dates are already text and are taken unchanged.
        person.Born = m_relativeTree ? YearText(m_query->Integer(4)) : m_query->Text(4);
        person.Died = m_relativeTree ? YearText(m_query->Integer(6)) : m_query->Text(6);
        m_persons.append(std::move(person));
    }
    m_query->Reset();
    // The first row of a number is the first stored, whatever order the index gives.
    std::sort(m_persons.begin(), m_persons.end(),
              [](const Person& a, const Person& b) { return a.Id < b.Id; });
}

const PedigreePersons::Person* PedigreePersons::ById(qint64 id) const {
    for (const Person& person : m_persons)
        if (person.Id == id) return &person;
    return nullptr;
}

// Several rows may share a number; the list is sorted by Id, so the first match is the lowest.
const PedigreePersons::Person* PedigreePersons::BySequence(qint64 seq) const {
    for (const Person& person : m_persons)
        if (person.Sequence == seq) return &person;
    return nullptr;
}

std::optional<PedigreePersons::Person> PedigreePersons::FirstStored(Database& db, qint64 relativeId,
                                                                    qint64 seq) {
    RowSet rows = db.Query(
        "SELECT Id, Sequence, Name, Surname, BirthYear, BirthPlace, DeathYear, DeathPlace FROM "
        "Ahnentafel WHERE RelativeId = ? AND Sequence = ? ORDER BY Id LIMIT 1",
        {relativeId, seq});
    if (rows.AfterLastRow()) return std::nullopt;
    return Person{rows.Integer("Id"),
                  rows.Integer("Sequence"),
                  rows.Text("Name"),
                  rows.Text("Surname"),
                  YearText(rows.Integer("BirthYear")),
                  rows.Text("BirthPlace"),
                  YearText(rows.Integer("DeathYear")),
                  rows.Text("DeathPlace")};
}

// The surname comes last, which is what PedigreeNames::GivenName relies on to split the name
// again. With both fields empty the result is a single blank.
QString PedigreePersons::FullName(const Details& details) {
    return details.GivenName.trimmed() + ' ' + details.Surname.trimmed();
}

void PedigreePersons::Update(Database& db, qint64 id, const std::optional<QString>& name,
                             const Details& details) {
    // The order follows the placeholders of both statements below, with id last for the WHERE; the
    // name, when given, is put in front.
    const QVariantList values = {details.Surname,    Globals::toInt(details.Birth),
                                 details.BirthPlace, Globals::toInt(details.Death),
                                 details.DeathPlace, id};
    if (!name) {
        db.Execute(
            "UPDATE Ahnentafel SET Surname = ?, BirthYear = ?, BirthPlace = ?, "
            "DeathYear = ?, DeathPlace = ? WHERE Id = ?",
            values);
        return;
    }
    db.Execute(
        "UPDATE Ahnentafel SET Name = ?, Surname = ?, BirthYear = ?, BirthPlace = ?, "
        "DeathYear = ?, DeathPlace = ? WHERE Id = ?",
        QVariantList{*name} + values);
}

// The stored name is composed from the details here, whereas Update takes it from the caller or
// leaves it as it is.
qint64 PedigreePersons::Add(Database& db, qint64 relativeId, qint64 seq, const Details& details) {
    return db.InsertRow(
        "Ahnentafel",
        {"RelativeId", "Sequence", "Name", "Surname", "BirthYear", "BirthPlace", "DeathYear",
         "DeathPlace", "StdSurname"},
        {relativeId, seq, FullName(details), details.Surname, Globals::toInt(details.Birth),
         details.BirthPlace, Globals::toInt(details.Death), details.DeathPlace,
         Globals::ToStdSurname(details.Surname)});
}
