#pragma once
// What the preparation tools share: statements on the price-list file, count
// lists, the fixed clean-up statement families, list rows and progress lines.

#include "prepare/prepare.h"

#include "db/recordset.h"
#include "db/sql_text.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvane::prepare::detail {

using db::sqlQuote;

// Runs one statement on cnPriceList through strSQL; answers the rows it changed.
qint64 Exec(RunState& s, const QString& sql);
// Opens rs on a query of the price-list file through strSQL.
void OpenQuery(RunState& s, db::Recordset& rs, const QString& sql);
// Opens rs on a query of the price-list file as a walk that changes no row through
// the recordset: rows come as the query returns them and none is held beyond the
// one in hand.
void OpenWalk(RunState& s, db::Recordset& rs, const QString& sql);
// True when the query of the price-list file yields a row (rsCheck, closed again).
bool HasRow(RunState& s, const QString& sql);

// The indexes a tool makes on the work tables it looks rows up in, so that a look-up
// or a write by a column does not scan the table: made inside the tool's
// transaction, before the walks that use them are opened, and dropped again before
// it commits (a stop rolls them back with the rest), so the file's schema ends as it
// was. An index the file already has on those columns is used as it is.
class WorkIndexes {
public:
    explicit WorkIndexes(RunState& s) : s_(s) {}
    void add(const QString& table, const QStringList& columns);
    void dropAll();

private:
    RunState& s_;
    QStringList made_;
};

// The Where of a row by its kind and part number (both trimmed); by the part
// number alone when the kind is blank.
QString ByKindAndPartNo(const QString& kind, const QString& partNo);

// "<prefix>_<n>", the number in plain decimal digits.
QString TableName(const QString& prefix, int number);

// Reads "<prefix>_Count" in ascending order. The whole list is checked before it is
// stored: a Null, a negative number or one above 32767 stops the tool. False when
// the list has no row (array and count keep what they held; the list is noted in
// p.emptyCountLists).
bool ReadCountList(RunState& s, PrepareState& p, const QString& prefix, std::vector<qint16>& numbers,
                   qint32& count);

// Null fixes: "Update <t> Set <c> = '' Where <c> Is Null" (text) and the currency
// form with an unquoted 0. trailingBlank adds the one blank some tools end with.
void NullFixText(RunState& s, const QString& table, const QString& column, bool trailingBlank = false);
void NullFixTexts(RunState& s, const QString& table, std::initializer_list<QString> columns,
                  bool trailingBlank = false);
void NullFixNumber(RunState& s, const QString& table, const QString& column);
// The twelve kind-code fixes, "0.00" to "0" for every kind column, then "1.00" to "1".
void KindCodeFixes(RunState& s, const QString& table);

// The column names of a list table.
QString KindColumn(int k);   // AKind_<k>
QString AltColumn(int k);    // AltNO_<k>
QString ModelColumn(int k);  // Model_<k>
QStringList ModelColumns();

// The 34 list-row columns (with PartNew and FPartNew) or the 32 without them, joined
// with ", " in list-row order.
QString ListColumns(bool withNewNumbers);

// Reads a list row of the recordset by column name (texts, Price and Sale as
// currency) and sets its ModelText.
PriceRow ReadListRow(const db::Recordset& rs, bool withNewNumbers);
// "Values( '<Kind>', ... )" of the 34 list-row columns as stored, or of the 32
// without PartNew and FPartNew.
QString ListRowValues(const PriceRow& r, bool withNewNumbers = true);

// A text for a column written through a recordset: never bound as Null.
inline QVariant TextValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Sets both progress boxes and lets window events through.
void ShowProgress(RunState& s, const QString& qty, const QString& item);
// Sets txtQTY (and, when given, empties txtPartNO); lets events through when asked.
void ShowLabel(RunState& s, const QString& qty, bool emptyItem, bool letThrough);

// Runs a tool in one transaction on cnPriceList: committed when it ends, rolled back
// (with the shared recordsets closed) when it stops; the error goes on to the caller.
// A body that takes WorkIndexes gets the tool's indexes, dropped before the commit.
template <typename F>
void RunTool(RunState& s, F&& body)
{
    db::Connection& cn = s.priceList();
    cn.beginTrans();
    try {
        WorkIndexes indexes(s);
        if constexpr (std::is_invocable_v<F, WorkIndexes&>)
            body(indexes);
        else
            body();
        s.rsData.close();
        s.rsCheck.close();
        s.rsFind.close();
        indexes.dropAll();
        cn.commitTrans();
    } catch (...) {
        try {
            s.rsData.close();
            s.rsCheck.close();
            s.rsFind.close();
            cn.rollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

// Walks the open recordset to its end, holding the rows read that share a key until
// the walk has passed them all; settle(held) is then called with them, in walk order.
// A tool whose writes reach every row of a key, in the table it walks, so takes each
// decision on the values read, and writes only behind the walk.
template <typename Row, typename Read, typename SameKey, typename Settle>
void WalkByKey(db::Recordset& rs, std::vector<Row>& held, Read&& read, SameKey&& sameKey, Settle&& settle)
{
    held.clear();
    const auto settleHeld = [&] {
        settle(std::as_const(held));
        held.clear();
    };
    while (!rs.eof()) {
        Row r = read(rs);
        if (!held.empty() && !sameKey(held.back(), r))
            settleHeld();
        held.push_back(std::move(r));
        rs.moveNext();
    }
    rs.close();
    settleHeld();
}

// A write confirmed by reading it back: write() answers the rows it changed; when it
// reports none, check() is asked; both are repeated a few rounds, then the tool stops.
template <typename Write, typename Check>
void WriteAndConfirm(Write&& write, Check&& check, const QString& what)
{
    for (int round = 0; round < kReadBackRounds; ++round) {
        if (write() > 0 || check())
            return;
    }
    throw PrepareError(QStringLiteral("The row was not found after writing it: %1").arg(what));
}

}  // namespace morvane::prepare::detail
