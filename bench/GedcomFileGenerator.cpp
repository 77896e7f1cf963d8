/*
 * Builds whole GEDCOM files as byte strings in memory, in three family shapes. Each public
 * function starts from the shared header, appends person and family records and closes with the
 * trailer. Names, dates, places and source ids come from running numbers by remainder, never from
 * chance, so the same arguments give the same bytes. Families refer to people by number alone, so
 * the numbering and the sex given to a person must agree with the husband and wife ids.
 */
#include "GedcomFileGenerator.h"

#include <QList>
#include <QVector>

namespace GedcomFileGenerator {

namespace {

// Accented letters are UTF-8 bytes, matching the header's CHAR line. A hex escape swallows any hex
// digits after it, so a letter a to f there needs a split literal.
const char* const kSurnames[] = {"Carver",   "Lindqvist",    "Pike",          "Ashford",
                                 "Kettleby", "Dupr\xC3\xA9", "M\xC3\xBCller", "O'Brien"};
const char* const kGiven[] = {"Thomas", "Ruth", "Elias", "Hannah", "Mary", "John Paul"};
const char* const kPlaces[] = {"Boston, Suffolk, Massachusetts, USA", "Lyon, Rh\xC3\xB4ne, France",
                               "Kettleby, Leicestershire, England", "Ashford Mill"};

// The remainders 4 and 50 must match the number of places and of source records in Text. Days stay
// within 1 to 28, valid in every month.
QByteArray Event(const char* tag, int year, int seed) {
    QByteArray event = QByteArray("1 ") + tag + "\n";
    event +=
        "2 DATE " + QByteArray::number(1 + seed % 28) + " MAR " + QByteArray::number(year) + "\n";
    event += QByteArray("2 PLAC ") + kPlaces[seed % 4] + "\n";
    event += "2 SOUR @S" + QByteArray::number(seed % 50) + "@\n3 PAGE p. " +
             QByteArray::number(seed % 300) + "\n";
    return event;
}

const QByteArray kHead =
    "0 HEAD\n1 SOUR TSK\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";

QByteArray Person(int person, bool male, int year) {
    QByteArray text = "0 @I" + QByteArray::number(person) + "@ INDI\n";
    // The remainders are the array lengths; the name pair repeats every 24 people.
    text += QByteArray("1 NAME ") + kGiven[person % 6] + " /" + kSurnames[person % 8] + "/\n";
    text += QByteArray("1 SEX ") + (male ? "M" : "F") + "\n";
    text += Event("BIRT", year, person);
    text += Event("RESI", year + 30, person + 1);
    if (person % 3 == 0) text += Event("DEAT", year + 70, person + 2);
    return text;
}

QByteArray Family(int family, int husband, int wife, const QList<int>& children) {
    QByteArray text = "0 @F" + QByteArray::number(family) + "@ FAM\n";
    text += "1 HUSB @I" + QByteArray::number(husband) + "@\n";
    text += "1 WIFE @I" + QByteArray::number(wife) + "@\n";
    for (const int child : children) text += "1 CHIL @I" + QByteArray::number(child) + "@\n";
    return text + Event("MARR", 1730 + family % 250, family);
}

}  // namespace

QByteArray CollapsedTree(int people, int generations) {
    // Division drops the remainder: 1000 people in 30 generations give 33 each, 990 in all. Width
    // must be at least 10, since children are dealt to five couples per generation.
    const int width = people / generations;
    const int couples = width / 2;
    // Generation g (0 the youngest) holds the people g * width + 1 ...; couple
    // c of a generation is its people 2c and 2c + 1.
    const auto id = [&](int generation, int index) { return generation * width + index + 1; };
    QByteArray text = kHead;
    QVector<QList<int>> children(generations * couples);
    for (int g = 0; g < generations; ++g) {
        for (int i = 0; i < width; ++i) {
            // The step of 7 puts neighbours under different couples: in generation 0, indexes 0 to
            // 4 go to couples 0, 2, 4, 1, 3, so spouses are never siblings.
            text += Person(id(g, i), i % 2 == 0, 1950 - 25 * g);
            // Only a handful of couples above have children: cousins marry.
            if (g + 1 < generations) children[(g + 1) * couples + (i * 7 + g) % 5].append(id(g, i));
        }
    }
    for (int family = 0; family < children.size(); ++family) {
        // Skips the youngest generation's slots and couples given no children.
        if (children[family].isEmpty()) continue;
        const int g = family / couples;
        const int c = family % couples;
        text += Family(family + 1, id(g, 2 * c), id(g, 2 * c + 1), children[family]);
    }
    return text + "0 TRLR\n";
}

QByteArray FullTree(int people) {
    QByteArray text = kHead;
    // 31 minus the leading zeros is the generation: person 5 gives 2, born 1900.
    for (int person = 1; person <= people; ++person)
        text += Person(person, person % 2 == 0 || person == 1,
                       1950 - 25 * (31 - __builtin_clz(person)));
    // Stops unless both parents exist: with 6 people, person 3 gets no family.
    for (int child = 1; 2 * child + 1 <= people; ++child)
        text += Family(child, 2 * child, 2 * child + 1, {child});
    return text + "0 TRLR\n";
}

QByteArray Text(int people) {
    QByteArray text = kHead;
    for (int person = 1; person <= people; ++person) {
        const int year = 1700 + person % 250;
        text += "0 @I" + QByteArray::number(person) + "@ INDI\n";
        text += QByteArray("1 NAME ") + kGiven[person % 6] + " /" + kSurnames[person % 8] + "/\n";
        text += QByteArray("1 SEX ") + (person % 2 ? "M" : "F") + "\n";
        text += Event("BIRT", year, person);
        text += Event("RESI", year + 30, person + 1);
        if (person % 3 == 0) text += Event("DEAT", year + 70, person + 2);
        text += "1 NOTE A note on this person that runs over\n2 CONC more than one line.\n";
        text += "1 FAMS @F" + QByteArray::number((person + 1) / 2) + "@\n";
        text += "1 CHAN\n2 DATE 5 MAR 2019\n";
    }
    // Couples (1,2), (3,4) ...; the children of couple f are the people 2f+1 and 2f+2.
    for (int family = 1; 2 * family <= people; ++family) {
        text += "0 @F" + QByteArray::number(family) + "@ FAM\n";
        text += "1 HUSB @I" + QByteArray::number(2 * family - 1) + "@\n";
        text += "1 WIFE @I" + QByteArray::number(2 * family) + "@\n";
        for (int child : {2 * family + 1, 2 * family + 2}) {
            // The last couples' children may lie past the end: with 4 people, family 2 would name
            // 5 and 6.
            if (child <= people) text += "1 CHIL @I" + QByteArray::number(child) + "@\n";
        }
        text += Event("MARR", 1730 + family % 250, family);
    }
    for (int source = 0; source < 50; ++source)
        text += "0 @S" + QByteArray::number(source) + "@ SOUR\n1 TITL Parish register\n";
    return text + "0 TRLR\n";
}

}  // namespace GedcomFileGenerator
