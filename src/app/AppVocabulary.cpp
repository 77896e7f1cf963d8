/*
 * Holds the program's built-in vocabulary as constant tables and copies it into App's lists:
 * colours, false positive regions, import items, providers and sources. InitializeStaticArrays
 * fills the lists in memory and does not touch the database. SaveProviders and SaveSources then
 * bring the stored providers and sources into line with the built-in ones. SaveSources works from
 * the filled SourceList, so InitializeStaticArrays has to run before it, while SaveProviders reads
 * the constant names directly.
 */
#include "app/App.h"
#include "common/SourceLookups.h"

namespace {

// Palette entries 1 to 18; entry 0 is App::ColorBlack.
constexpr QRgb kPalette[] = {0x7DE2E2, 0x25C5C5, 0x3A9494, 0x0C8080, 0x123686, 0x698FE7,
                             0x3966CF, 0xFFBA31, 0xBF994B, 0xFFCB64, 0xA65410, 0xFF8E31,
                             0xA62E2E, 0xFF8D8D, 0xFFC0C0, 0xBFAA7F, 0xFFD98D, 0xFFEAC0};

struct Region {
    qint64 chr;
    double startBasePairs;
    double endBasePairs;
};

// The rows are not sorted by chromosome, and a chromosome can have several separate regions: 2 has
// three, starting at 85304243, 132695025 and 192352906. A lookup therefore cannot stop at the
// first row for a chromosome.
constexpr Region kFalsePositiveRegions[] = {
    {3, 89392096, 95019980},   {4, 48694599, 52401027},   {5, 45793062, 50501672},
    {6, 58276111, 63405808},   {7, 57399776, 61385229},   {8, 43186096, 48105627},
    {10, 38779433, 42104979},  {11, 51382454, 56400162},  {12, 33199289, 36514518},
    {13, 13500000, 18400000},  {14, 13600000, 19100000},  {15, 14100000, 18400000},
    {16, 34375290, 45007538},  {17, 22066299, 23203917},  {18, 15365878, 17315223},
    {19, 24354405, 32455280},  {20, 25678968, 29267954},  {21, 9935312, 13290191},
    {22, 9600000, 16300000},   {1, 118434520, 153401108}, {2, 85304243, 99558013},
    {2, 132695025, 141442636}, {2, 192352906, 198110229}, {8, 10428647, 13469693},
    {9, 38293483, 72605261},   {10, 44555093, 53240188},  {15, 20060673, 25145260},
    {15, 27115823, 30295750},  {16, 19393906, 24031556},  {17, 59518083, 64970531},
    {17, 77186666, 78417478},  {21, 16344186, 19375168},  {22, 16051881, 25095451},
};

// One importable field. The name alone does not identify it, since names repeat between records;
// the key does. An empty record2 means that the field belongs to one record only.
struct CatalogueEntry {
    qint64 key;
    const char* name;
    const char* record;
    const char* record2;
    bool required;
};

constexpr const char* kAhnentafel = "Ahnentafel";
constexpr const char* kSegments = "DNA Segments";
constexpr const char* kICWs = "ICWs";
constexpr const char* kTriangulations = "Triangulations";
constexpr const char* kRelatives = "Relatives";

// Keys are not in numeric order, so an entry's position says nothing about its key: 51 and 52
// stand between 3 and 4. "Relative Key" appears four times, as 1, 8, 18 and 20, once for each of
// four records. Email, key 31, lists both Relatives and DNA Segments. A new entry needs a key that
// is not yet used.
constexpr CatalogueEntry kCatalogue[] = {
    {1, "Relative Key", kAhnentafel, "", true},
    {2, "Ahnentafel Sequence", kAhnentafel, "", true},
    {3, "Ancestor Full Name", kAhnentafel, "", false},
    {51, "Ancestor Given Name", kAhnentafel, "", false},
    {52, "Ancestor Surname", kAhnentafel, "", false},
    {4, "Ancestor Birth", kAhnentafel, "", false},
    {6, "Ancestor Birth Place", kAhnentafel, "", false},
    {5, "Ancestor Death", kAhnentafel, "", false},
    {7, "Ancestor Death Place", kAhnentafel, "", false},
    {8, "Relative Key", kSegments, "", true},
    {9, "Relative Key 2", kSegments, "", true},
    {10, "Relative Name", kSegments, "", true},
    {11, "Relative Name 2", kSegments, "", true},
    {ImportItem::SurnameKey, "Relative Surname", kSegments, "", false},
    {12, "Chromosome", kSegments, "", true},
    {13, "Start Point", kSegments, "", true},
    {14, "End Point", kSegments, "", true},
    {15, "cMs", kSegments, "", true},
    {16, "SNPs", kSegments, "", false},
    {17, "Side", kSegments, "", false},
    {18, "Relative Key", kICWs, "", true},
    {19, "Relative Key 2", kICWs, "", true},
    {20, "Relative Key", kTriangulations, "", true},
    {21, "Relative Key 2", kTriangulations, "", true},
    {22, "Chromosome", kTriangulations, "", true},
    {23, "Start Point", kTriangulations, "", true},
    {24, "End Point", kTriangulations, "", true},
    {25, "cMs", kTriangulations, "", true},
    {36, "Profile Key", kRelatives, "", true},
    {26, "Primary Key", kRelatives, "", true},
    {50, "Secondary Key", kRelatives, "", false},
    {27, "Relative Name", kRelatives, "", true},
    {28, "Contact Name", kRelatives, "", false},
    {31, "Email", kRelatives, kSegments, false},
    {32, "Ethnicity", kRelatives, "", false},
    {33, "Family Locations", kRelatives, kSegments, false},
    {34, "Family Tree Link", kRelatives, kSegments, false},
    {37, "Maternal Haplogroup", kRelatives, kSegments, false},
    {40, "Paternal Haplogroup", kRelatives, kSegments, false},
    {38, "Notes", kRelatives, kSegments, false},
    {39, "DNA Profile Link", kRelatives, kSegments, false},
    {41, "Sex", kRelatives, kSegments, false},
    {42, "Surnames", kRelatives, kSegments, false},
    {47, "Side", kRelatives, "", false},
    {48, "Total cMs", kRelatives, kSegments, false},
    {49, "Total Segments", kRelatives, kSegments, false},
    {ImportItem::UserDefinedKey, "User Defined", kRelatives, "", false},
};

// Both the list in memory and the rows written by SaveProviders come from these names, so a name
// added here reaches both.
constexpr const char* kProviderNames[] = {
    "23andMe",  "529andYou",       "ArchivedDNA", "DNAGedcom",  "FTDNA",
    "GedMatch", "GedMatch Tier 1", "Old 23andMe", "MyHeritage", "Zovararu Vevir",
};

// Black goes in first, which moves each kPalette entry up by one: 0x7DE2E2 has index 0 in the
// array but 1 in DefaultColors, and the last, 0xFFEAC0, ends at 18. The constants carry no alpha
// byte; fromRgb ignores alpha and gives opaque colours, where fromRgba would make them fully
// transparent.
void FillPalette() {
    App::DefaultColors.clear();
    App::DefaultColors.append(App::ColorBlack);
    for (QRgb rgb : kPalette) App::DefaultColors.append(QColor::fromRgb(rgb));
}

void FillFalsePositiveDefault() {
    App::FalsePositiveDefault.clear();
    for (const Region& region : kFalsePositiveRegions)
        App::FalsePositiveDefault.append(
            FalsePositive(region.chr, -1, region.startBasePairs, region.endBasePairs, -1));
}

// Clearing first, as the other fill functions do or achieve by assignment, keeps a repeated call
// from doubling the entries.
void FillImportItems() {
    App::ImportItems.clear();
    for (const CatalogueEntry& entry : kCatalogue)
        App::ImportItems.append(
            ImportItem(entry.key, entry.name, entry.record, {}, entry.record2, entry.required));
}

void FillProviderList() {
    App::ProviderList.clear();
    for (const char* name : kProviderNames) App::ProviderList.append(Providers(name, true));
}

// The first argument of each source equals its position in the list, 0 to 6, so a new source
// belongs at the end with the next number. File types, record kinds and profile choices are lists
// joined with ";", and the record kinds are spelled as in the constants used by kCatalogue.
// Colours need not be unique: 23andMe and CoA share one.
void FillSourceList() {
    const QString kAllProfileLocations = "Use Current Profile;Find Profile in File;Not Applicable";
    App::SourceList = {
        Sources(0, "Combined", "*", App::ColorBlack, "", "", "", true, true, false),
        Sources(1, "23andMe", "23", QColor(0x05, 0x57, 0x05), ".csv;Paste",
                "Relatives;DNA Segments", "Use Current Profile;Find Profile in File", true, true,
                true),
        Sources(2, "FTDNA", "FT", QColor(0x7E, 0x03, 0x03), ".csv", "Relatives;DNA Segments;ICWs",
                "Use Current Profile;Not Applicable", false, true, true),
        Sources(3, "GedMatch", "GM", QColor(0x85, 0x26, 0xDE), ".csv;Paste",
                "Ahnentafel;Relatives;DNA Segments;Triangulations", kAllProfileLocations, true,
                true, true),
        Sources(4, "CoA", "CoA", QColor(0x05, 0x57, 0x05), ".csv", "DNA Segments",
                "Use Current Profile", true, true, false),
        Sources(5, "Archived", "An", QColor(0x94, 0x58, 0x19), ".csv", "Ahnentafel;Relatives;ICWs",
                "Use Current Profile;Not Applicable", false, true, false),
        Sources(6, "MyHeritage", "MH", QColor(0x80, 0xFF, 0x00), ".csv;Paste",
                "Ahnentafel;Relatives;DNA Segments;ICWs;Triangulations", kAllProfileLocations,
                false, true, true),
    };
}

}  // namespace

// Each step replaces its list completely, so a second call restores the built-in contents and
// discards changes made to the lists in memory. The steps do not depend on each other's results.
void App::InitializeStaticArrays() {
    FillPalette();
    FillFalsePositiveDefault();
    FillImportItems();
    FillProviderList();
    FillSourceList();
}

void App::SaveProviders() {
    // A preloaded provider is inserted when missing and marked again when its
    // row lost the mark; rows that are right are left as they are.
    for (const char* name : kProviderNames) Providers(name, true).AddToDatabase(true);
    // Comes after the loop so that the rows it has just inserted are covered as well.
    Globals::RemoveDuplicateProviders();
}

void App::SaveSources() {
    // Stored rows are never rewritten here: a colour or any other value that
    // the user gave a source survives every start, and sources that the user
    // added are left alone. Missing sources are inserted.
    for (Sources& source : SourceList) source.AddToDatabase(false, false);
}
