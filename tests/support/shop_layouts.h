#pragma once
// Shop databases and price-list files of every version tag for tests, with the
// tables and columns of each version in their stored order. The parts and number
// tables are positional: the addition inserts rows without column names, so each
// layout has exactly as many columns as a new row has values. A position that no
// statement names is called V<n> (its 1-based position).

#include <QList>
#include <QString>
#include <QStringList>

namespace morvane::test::layouts {

// One table: its name and its columns in stored order, each "Name Type".
struct TableLayout {
    QString name;
    QStringList columns;
    QString description() const;  // "Name(c1 T, ...)", as createTables takes it
};

// The 28 version tags, as System.Ver holds them.
QStringList allTags();

// True for "P.66 (Bar)" and "P.68 (Bar)", whose tables carry the brand code.
bool isBrandCodeTag(const QString& tag);
// The brand code of a BrandID under a brand-code tag ("07" / "007"); "" under
// another tag or for a BrandID out of the code's range.
QString brandCode(const QString& tag, qint32 brandId);

// Names of the parts table and the number table of a brand under a tag
// ("Pta7"/"Alt7", "Pta_07"/"Pta_Alt_07").
QString ptaName(const QString& tag, qint32 brandId);
QString altName(const QString& tag, qint32 brandId);

// The tables of a shop database of `tag` for `brandId` and the further brands;
// under a brand-code tag a brand without a code (P.66: 100 or more, P.68: 1000 or
// more) gets its brand row but no tables.
QList<TableLayout> shopTables(const QString& tag, qint32 brandId, const QList<qint32>& otherBrands = {});

// Creates that file: every table, System.Ver = tag, the brand row of "VADUDA"
// (brandId) and one "BRAND<id>" row for each further brand, and nothing else.
void createShop(const QString& path, const QString& tag, qint32 brandId = 7, const QList<qint32>& otherBrands = {});

// Column names, in stored order, of the parts table and the number table of a tag.
QStringList ptaColumns(const QString& tag);
QStringList altColumns(const QString& tag);
// 1-based position of a column of the parts table / number table; 0 when absent.
int ptaPosition(const QString& tag, const QString& column);
int altPosition(const QString& tag, const QString& column);

// The price-list file: PriceList_Count listing `chunks`, an empty PriceList_<n>
// for every n in `chunks` and an empty PriceListAll, in the ListRow layout.
void createPriceList(const QString& path, const QList<int>& chunks);
QStringList listRowColumns();  // the 34 ListRow columns, Kind .. DisSale
TableLayout listRowTable(const QString& name);

// The shop's staging table PriceList (33 columns, BrandID .. DisSale).
TableLayout stagingTable();

}  // namespace morvane::test::layouts
