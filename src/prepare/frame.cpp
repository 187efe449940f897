/*
 * Supplies what the prepare tools share: chunk arithmetic, progress texts, and the SQL steps they
 * run on the price list file. A tool typically reads its table numbers from a count list, clears
 * Nulls, then walks a table in the shared recordset rsData. HasRow probes in rsCheck, so it can
 * run in the middle of such a walk, while a second query in rsData cannot. Exec, OpenQuery and
 * OpenWalk leave their statement in strSQL. The list-row helpers rest on one column order, which
 * the column list and the value list must both keep.
 */
#include "prepare/prepare_internal.h"

#include "db/connection.h"
#include "db/db_error.h"
#include "text/mdu_value.h"
#include "text/part_numbers.h"

namespace morvane::prepare {

using namespace detail;

namespace {

// Shows the rows still to do, not those done, and closes a parenthesis the caller's text has
// opened. Total 200 and done 50 give "150)  25 %". The division truncates, so 199 of 200 shows 99,
// and a total of 0 shows 0 instead of dividing by zero.
QString percentTail(qint64 total, qint64 done)
{
    const qint64 percent = total > 0 ? done * 100 / total : 0;
    return QString::number(total - done) + QStringLiteral(")  ") + QString::number(percent) + QStringLiteral(" %");
}

}  // namespace

// Positions count from 0 and chunks from 1, with 10000 rows to a chunk: 9999 is in chunk 1, 10000
// in chunk 2, 499999 in chunk 50. Chunk 51 has no upper end.
int ChunkOfPosition(qint64 position)
{
    if (position >= 500000)
        return 51;
    return 1 + int(position / 10000);
}

int ChunksNeeded(qint64 rows)
{
    if (rows <= 0)
        return 0;
    // The last position is one less than the row count, so 10000 rows need 1 chunk and 10001 need
    // 2.
    return ChunkOfPosition(rows - 1);
}

QString ProgressFormA(const QString& label, const QString& brand, int table, qint64 total, qint64 done)
{
    return label + brand + QStringLiteral("_") + QString::number(table) + QStringLiteral("  (") +
           percentTail(total, done);
}

QString ProgressFormANoNumber(const QString& label, const QString& brand, qint64 total, qint64 done)
{
    return label + brand + QStringLiteral("  (") + percentTail(total, done);
}

QString ProgressFormB(const QString& label, qint64 total, qint64 done)
{
    return label + percentTail(total, done);
}

// The label must end inside an open parenthesis, which is closed after the table number.
QString ProgressFormC(const QString& label, int table, qint64 total, qint64 done)
{
    return label + QString::number(table) + QStringLiteral(")  (") + percentTail(total, done);
}

QString ItemLine(const QString& kind, const QString& partNo, const QString& tName, const QString& modelText)
{
    const QString tail = partNo + QStringLiteral("  ") + tName + QStringLiteral("  ") + modelText;
    if (trimBlanks(kind).isEmpty())
        return tail;
    return kind + QStringLiteral("-") + tail;
}

namespace detail {

qint64 Exec(RunState& s, const QString& sql)
{
    s.strSQL = sql;
    return s.priceList().execute(s.strSQL);
}

// Opens for update, for walks that write back with setField; OpenWalk opens read-only.
void OpenQuery(RunState& s, db::Recordset& rs, const QString& sql)
{
    s.strSQL = sql;
    rs.open(s.strSQL, s.priceList(), {}, db::OpenKeyset, db::LockOptimistic);
}

void OpenWalk(RunState& s, db::Recordset& rs, const QString& sql)
{
    s.strSQL = sql;
    rs.openReadOnly(s.strSQL, s.priceList());
}

// Makes an index for a tool's look-ups unless the file already has one that serves. Only indexes
// made here enter made_, so dropAll leaves the file's own alone. Column order matters: an index on
// Kind, PartNO does not serve PartNO, Kind.
void WorkIndexes::add(const QString& table, const QStringList& columns)
{
    // The indexes are SQLite's; a file reached through another driver is left as it is.
    if (s_.priceList().engine() != db::Engine::EmbeddedSqlite)
        return;
    const QString name = QStringLiteral("MorvaneWork_") + table + QStringLiteral("_") + columns.join(u'_');
    if (made_.contains(name))
        return;
    db::Recordset rs;
    // A table the file lacks is left to the tool's own statement on it to report.
    rs.openReadOnly(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), s_.priceList(),
                    {table});
    const bool exists = !rs.eof();
    rs.close();
    if (!exists)
        return;
    // An index of the file's own that begins with these columns, or the table's
    // integer key, already serves the look-ups.
    rs.openReadOnly(QStringLiteral("SELECT il.name FROM pragma_index_list(?) il WHERE (SELECT group_concat(name, "
                                   "',') FROM (SELECT name FROM pragma_index_info(il.name) ORDER BY seqno LIMIT ?)) = ?"),
                    s_.priceList(), {table, columns.size(), columns.join(u',')});
    bool served = !rs.eof();
    rs.close();
    // A lone INTEGER primary key is SQLite's row id itself and needs no index; a key of several
    // columns or of another type does not count.
    if (!served && columns.size() == 1) {
        rs.openReadOnly(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? AND pk = 1 AND "
                                       "upper(type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(?) WHERE "
                                       "pk > 0) = 1"),
                        s_.priceList(), {table, columns.first(), table});
        served = !rs.eof();
        rs.close();
    }
    if (served)
        return;
    s_.priceList().execute(QStringLiteral("CREATE INDEX \"") + name + QStringLiteral("\" ON ") + table +
                           QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(")"));
    made_ << name;
}

void WorkIndexes::dropAll()
{
    for (const QString& name : made_)
        s_.priceList().execute(QStringLiteral("DROP INDEX \"") + name + QStringLiteral("\""));
    // With the list cleared, a second dropAll does nothing and add can make the same index again.
    made_.clear();
}

bool HasRow(RunState& s, const QString& sql)
{
    OpenWalk(s, s.rsCheck, sql);
    const bool found = !s.rsCheck.eof();
    s.rsCheck.close();
    return found;
}

// Trims both parts, but compares the columns as stored. Kind " A " and number "123" give Where
// Kind = 'A' And PartNO = '123'; a blank kind leaves only the number, which then matches rows of
// every kind.
QString ByKindAndPartNo(const QString& kind, const QString& partNo)
{
    const QString k = trimBlanks(kind);
    const QString n = trimBlanks(partNo);
    if (k.isEmpty())
        return QStringLiteral(" Where PartNO = ") + sqlQuote(n);
    return QStringLiteral(" Where Kind = ") + sqlQuote(k) + QStringLiteral(" And PartNO = ") + sqlQuote(n);
}

QString TableName(const QString& prefix, int number)
{
    return prefix + QStringLiteral("_") + QString::number(number);
}

// Answers the listed table numbers in ascending order. An empty list gives false and leaves
// numbers and count as they were, so the caller must stop rather than loop over old values. It
// uses rsData and so has to run before the caller's own walk. 0 is accepted, and a number listed
// twice is returned twice.
bool ReadCountList(RunState& s, PrepareState& p, const QString& prefix, std::vector<qint16>& numbers, qint32& count)
{
    OpenQuery(s, s.rsData, QStringLiteral("Select Count From ") + prefix + QStringLiteral("_Count Order By Count"));
    if (s.rsData.eof()) {
        s.rsData.close();
        const QString list = prefix + QStringLiteral("_Count");
        if (!p.emptyCountLists.contains(list))
            p.emptyCountLists << list;
        return false;
    }
    // Collected apart, so that a bad number met halfway leaves the caller's list untouched.
    std::vector<qint16> read;
    while (!s.rsData.eof()) {
        const db::Field f = s.rsData.field(QStringLiteral("Count"));
        if (f.isNull())
            throw PrepareError(QStringLiteral("%1_Count holds an empty number").arg(prefix));
        const qint16 n = f.asInt16();
        if (n < 0)
            throw PrepareError(QStringLiteral("%1_Count holds the negative number %2").arg(prefix).arg(n));
        read.push_back(n);
        s.rsData.moveNext();
    }
    s.rsData.close();
    numbers = std::move(read);
    count = qint32(numbers.size());
    return true;
}

// Null becomes the empty text because SQL comparisons such as = '' pass over Null. trailingBlank
// only adds a blank to the end of the statement; the effect on the table is the same.
void NullFixText(RunState& s, const QString& table, const QString& column, bool trailingBlank)
{
    Exec(s, QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column + QStringLiteral(" = '' Where ") +
                column + QStringLiteral(" Is Null") + (trailingBlank ? QStringLiteral(" ") : QString()));
}

void NullFixTexts(RunState& s, const QString& table, std::initializer_list<QString> columns, bool trailingBlank)
{
    for (const QString& c : columns)
        NullFixText(s, table, c, trailingBlank);
}

void NullFixNumber(RunState& s, const QString& table, const QString& column)
{
    Exec(s, QStringLiteral("Update ") + table + QStringLiteral(" Set ") + column + QStringLiteral(" = 0 Where ") +
                column + QStringLiteral(" Is Null"));
}

// Turns '0.00' into '0' and '1.00' into '1' in the six kind columns; any other code, '2.00'
// included, stays.
void KindCodeFixes(RunState& s, const QString& table)
{
    const QStringList kinds = {QStringLiteral("Kind"), KindColumn(1), KindColumn(2), KindColumn(3), KindColumn(4),
                               KindColumn(5)};
    for (const char* code : {"0", "1"}) {
        const QString to = QString::fromLatin1(code);
        for (const QString& k : kinds)
            Exec(s, QStringLiteral("Update ") + table + QStringLiteral(" Set ") + k + QStringLiteral(" = '") + to +
                        QStringLiteral("' Where ") + k + QStringLiteral(" = '") + to + QStringLiteral(".00' "));
    }
}

QString KindColumn(int k) { return QStringLiteral("AKind_") + QString::number(k); }
QString AltColumn(int k) { return QStringLiteral("AltNO_") + QString::number(k); }
QString ModelColumn(int k) { return QStringLiteral("Model_") + QString::number(k); }

QStringList ModelColumns()
{
    QStringList list;
    for (int k = 1; k <= 12; ++k)
        list << ModelColumn(k);
    return list;
}

// The order is binding, since ListRowValues gives its values by position: 32 columns, or 34 with
// PartNew and FPartNew after PartNO.
QString ListColumns(bool withNewNumbers)
{
    QStringList c = {QStringLiteral("Kind"), QStringLiteral("PartNO")};
    if (withNewNumbers)
        c << QStringLiteral("PartNew") << QStringLiteral("FPartNew");
    for (int k = 1; k <= 5; ++k)
        c << KindColumn(k) << AltColumn(k);
    c << QStringLiteral("EName") << QStringLiteral("TName") << ModelColumns() << QStringLiteral("Description")
      << QStringLiteral("Import") << QStringLiteral("Price") << QStringLiteral("DisPrice") << QStringLiteral("Sale")
      << QStringLiteral("DisSale");
    return c.join(QStringLiteral(", "));
}

// Reads by column name, so the query may order its columns freely but must select each one.
// Columns count from 1 and the arrays from 0: AKind_1 lands in AKind[0].
PriceRow ReadListRow(const db::Recordset& rs, bool withNewNumbers)
{
    const auto text = [&](const QString& name) { return rs.field(name).asText(); };
    PriceRow r;
    r.Kind = text(QStringLiteral("Kind"));
    r.PartNO = text(QStringLiteral("PartNO"));
    if (withNewNumbers) {
        r.PartNew = text(QStringLiteral("PartNew"));
        r.FPartNew = text(QStringLiteral("FPartNew"));
    }
    for (int k = 1; k <= 5; ++k) {
        r.AKind[k - 1] = text(KindColumn(k));
        r.AltNO[k - 1] = text(AltColumn(k));
    }
    r.EName = text(QStringLiteral("EName"));
    r.TName = text(QStringLiteral("TName"));
    for (int k = 1; k <= 12; ++k)
        r.Model[k - 1] = text(ModelColumn(k));
    r.Description = text(QStringLiteral("Description"));
    r.Import = text(QStringLiteral("Import"));
    r.Price = rs.field(QStringLiteral("Price")).asCurrency();
    r.DisPrice = text(QStringLiteral("DisPrice"));
    r.Sale = rs.field(QStringLiteral("Sale")).asCurrency();
    r.DisSale = text(QStringLiteral("DisSale"));
    r.ModelText = JoinModels(r.Model);
    return r;
}

// Texts are quoted, the two prices stand as bare numbers. A column added to ListColumns must be
// added here at the same place.
QString ListRowValues(const PriceRow& r, bool withNewNumbers)
{
    QStringList v = {sqlQuote(r.Kind), sqlQuote(r.PartNO)};
    if (withNewNumbers)
        v << sqlQuote(r.PartNew) << sqlQuote(r.FPartNew);
    for (int k = 0; k < 5; ++k)
        v << sqlQuote(r.AKind[k]) << sqlQuote(r.AltNO[k]);
    v << sqlQuote(r.EName) << sqlQuote(r.TName);
    for (const QString& m : r.Model)
        v << sqlQuote(m);
    v << sqlQuote(r.Description) << sqlQuote(r.Import) << r.Price.toString() << sqlQuote(r.DisPrice)
      << r.Sale.toString() << sqlQuote(r.DisSale);
    return QStringLiteral("Values( ") + v.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

void ShowProgress(RunState& s, const QString& qty, const QString& item)
{
    if (!s.ui)
        return;
    s.ui->setProgressText(qty);
    s.ui->setItemText(item);
    s.ui->letEventsThrough();
}

// With emptyItem false, the item text of the step before stays on show.
void ShowLabel(RunState& s, const QString& qty, bool emptyItem, bool letThrough)
{
    if (!s.ui)
        return;
    s.ui->setProgressText(qty);
    if (emptyItem)
        s.ui->setItemText(QString());
    if (letThrough)
        s.ui->letEventsThrough();
}

}  // namespace detail

}  // namespace morvane::prepare
