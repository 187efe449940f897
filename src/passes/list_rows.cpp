/*
 * Turns the rows of the price list tables into ListRow values and builds the texts the passes show
 * for them. A pass gets the chunk numbers from readCountList, opens each table with chunkSelect,
 * and hands every record to readListRow; the second pass uses listSelect directly. The ListColumns
 * value given to the select must also be given to the reader, because it decides which columns
 * exist in the record. The brand in the run state decides whether PartNO or PartNew is the part's
 * number, and the select, the reader and partNumberOf all ask usesPartNew for that. The display
 * helpers do nothing when the run has no UI.
 */
#include "passes/list_rows.h"

#include "text/mdu_value.h"
#include "text/part_numbers.h"

#include <QStringList>
#include <array>
#include <cmath>

namespace morvane::passes {

namespace {

QString text(const db::Recordset& rs, const QString& name)
{
    return trimBlanks(rs.field(name).asText());
}

// Base "AKind_" with 1 gives "AKind_1".
QString numbered(const char* base, int i)
{
    return QString::fromLatin1(base) + QString::number(i);
}

// The numbered columns of a list row, named once for every row read.
struct NumberedColumns {
    std::array<QString, 5> aKind, altNo;
    std::array<QString, 12> model;
};

// Built on the first call and shared from then on, so the names are not put together again for
// every row. Columns count from 1 and the arrays from 0: altNo[0] holds "AltNO_1".
const NumberedColumns& numberedColumns()
{
    static const NumberedColumns c = [] {
        NumberedColumns n;
        for (int i = 0; i < 5; ++i) {
            n.aKind[i] = numbered("AKind_", i + 1);
            n.altNo[i] = numbered("AltNO_", i + 1);
        }
        for (int i = 0; i < 12; ++i)
            n.model[i] = numbered("Model_", i + 1);
        return n;
    }();
    return c;
}

}  // namespace

// Whole selects 34 columns and Chunk 33, lacking FPartNew. AllPass leaves out the replacement
// pairs too, and has 22 columns, or 23 when the brand uses PartNew. A column added here must be
// read in readListRow under the same condition.
QString listSelect(const RunState& s, ListColumns which, const QString& table)
{
    QStringList cols{QStringLiteral("Kind"), QStringLiteral("PartNO")};
    if (which != ListColumns::AllPass || usesPartNew(s))
        cols << QStringLiteral("PartNew");
    if (which == ListColumns::Whole)
        cols << QStringLiteral("FPartNew");
    if (which != ListColumns::AllPass) {
        for (int i = 1; i <= 5; ++i)
            cols << numbered("AKind_", i) << numbered("AltNO_", i);
    }
    cols << QStringLiteral("EName") << QStringLiteral("TName");
    for (int i = 1; i <= 12; ++i)
        cols << numbered("Model_", i);
    cols << QStringLiteral("Description") << QStringLiteral("Import") << QStringLiteral("Price")
         << QStringLiteral("DisPrice") << QStringLiteral("Sale") << QStringLiteral("DisSale");
    return QStringLiteral("Select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" From ") + table;
}

QString chunkTable(qint16 n)
{
    return QStringLiteral("PriceList_") + QString::number(n);
}

QString chunkSelect(const RunState& s, ListColumns which, qint16 n)
{
    return listSelect(s, which, chunkTable(n)) + QStringLiteral(" Order By PartNO");
}

// Fields that don't belong to the chosen columns stay empty in the result. Texts come trimmed,
// while Price and Sale are read as currency.
ListRow readListRow(const RunState& s, const db::Recordset& rs, ListColumns which)
{
    ListRow r;
    const bool partNew = usesPartNew(s);
    r.kind = text(rs, QStringLiteral("Kind"));
    // In a Chunk read the number the brand doesn't use is left empty although its column was
    // selected, so callers should take the number from partNumberOf.
    if (which != ListColumns::Chunk || !partNew)
        r.partNo = text(rs, QStringLiteral("PartNO"));
    if (which == ListColumns::Whole || partNew)
        r.partNew = text(rs, QStringLiteral("PartNew"));
    if (which == ListColumns::Whole)
        r.fPartNew = text(rs, QStringLiteral("FPartNew"));
    const NumberedColumns& columns = numberedColumns();
    if (which != ListColumns::AllPass) {
        for (int i = 0; i < 5; ++i) {
            r.altKind[i] = text(rs, columns.aKind[i]);
            r.altNo[i] = text(rs, columns.altNo[i]);
        }
    }
    r.eName = text(rs, QStringLiteral("EName"));
    r.tName = text(rs, QStringLiteral("TName"));
    for (int i = 0; i < 12; ++i)
        r.models[i] = text(rs, columns.model[i]);
    r.description = text(rs, QStringLiteral("Description"));
    r.import = text(rs, QStringLiteral("Import"));
    r.price = rs.field(QStringLiteral("Price")).asCurrency();
    r.disPrice = text(rs, QStringLiteral("DisPrice"));
    r.sale = rs.field(QStringLiteral("Sale")).asCurrency();
    r.disSale = text(rs, QStringLiteral("DisSale"));
    return r;
}

// The match is exact, so a name in other letter case counts as a brand without PartNew.
bool usesPartNew(const RunState& s)
{
    return s.strBrandName == u"BENZ";
}

// Answers a reference into the row, which must outlive it; a later change to that field shows
// through.
const QString& partNumberOf(const RunState& s, const ListRow& row)
{
    return usesPartNew(s) ? row.partNew : row.partNo;
}

// Uses rsData and closes it before answering, so it must be called before a chunk table is opened
// there. An empty table gives an empty list.
std::vector<qint16> readCountList(RunState& s)
{
    std::vector<qint16> numbers;
    s.strSQL = QStringLiteral("Select Count From PriceList_Count Order By Count");
    s.rsData.openReadOnly(s.strSQL, s.priceList());
    while (!s.rsData.eof()) {
        numbers.push_back(s.rsData.field(QStringLiteral("Count")).asInt16());
        s.rsData.moveNext();
    }
    s.rsData.close();
    return numbers;
}

QString progressText(const QString& label, const RunState& s, const QString& chunk, const QString& gap,
                     qint64 total, qint64 done)
{
    // Rounded down so that 100 % appears only with the last row: 199 of 200 gives 99. A total of 0
    // or below gives 0 % instead of a division by it.
    const double share = total > 0 ? std::floor(double(done) * 100.0 / double(total)) : 0.0;
    // With 50 of 200 rows done, the text ends in "(150)  25 %": rows left first, then the share.
    return label + s.strBrandName + chunk + gap + u'(' + QString::number(total - done) + QStringLiteral(")  ") +
           QString::number(qint64(share)) + QStringLiteral(" %");
}

// EName stands in only when TName is empty.
QString displayName(const ListRow& row)
{
    return row.tName.isEmpty() ? row.eName : row.tName;
}

QString modelText(const ListRow& row)
{
    return JoinModels(row.models);
}

QString itemText(const QString& kind, const QString& partNo, const ListRow& row, const QString& models)
{
    return FullPartNo(kind, partNo) + QStringLiteral(" - ") + displayName(row) + QStringLiteral("   ") + models;
}

// Both texts are set before events are let through, so the two change together on screen.
void showRow(RunState& s, const QString& progress, const QString& item)
{
    if (!s.ui)
        return;
    s.ui->setProgressText(progress);
    s.ui->setItemText(item);
    s.ui->letEventsThrough();
}

void showProgress(RunState& s, const QString& text)
{
    if (s.ui)
        s.ui->setProgressText(text);
}

void letEventsThrough(RunState& s)
{
    if (s.ui)
        s.ui->letEventsThrough();
}

}  // namespace morvane::passes
