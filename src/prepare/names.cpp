// Fixed clean-up statements and name passes on the work table PriceNew_1.

#include "prepare/prepare_internal.h"

#include "text/mdu_value.h"

namespace morvane::prepare {

using namespace detail;

namespace {

void runAll(RunState& s, const QStringList& statements)
{
    RunTool(s, [&] {
        for (const QString& sql : statements)
            Exec(s, sql);
    });
}

// Gives a name to every row of a part number, until none has another one. An
// update that changes no row ends it (no row has the number).
void giveName(RunState& s, const QString& partNo, const QString& name)
{
    const QString where = QStringLiteral(" Where PartNO = ") + sqlQuote(partNo);
    for (int round = 0; round < kReadBackRounds; ++round) {
        if (!HasRow(s, QStringLiteral("Select PartNO, EName From PriceNew_1") + where +
                           QStringLiteral(" And (EName <> ") + sqlQuote(name) + QStringLiteral(" Or EName Is Null)")))
            return;
        if (Exec(s, QStringLiteral("Update PriceNew_1 Set EName = ") + sqlQuote(name) + where + QStringLiteral(" ")) ==
            0)
            return;
    }
    throw PrepareError(QStringLiteral("PriceNew_1 does not take the name %1 for %2").arg(name, partNo));
}

// One element of the two name twins: PartNO and EName of a selected row. A row
// without a number is kept as one with an empty number, which no name is given to.
PriceRow readNameRow(const db::Recordset& rs)
{
    PriceRow r;
    const db::Field partNo = rs.field(QStringLiteral("PartNO"));
    r.PartNO = partNo.isNull() ? QString() : partNo.asText();
    r.EName = rs.field(QStringLiteral("EName")).asText();
    return r;
}

// The reading line of the two twins, shown for every row of the selection; answers
// how many rows it selects (0: the tool ends).
qint64 readNames(RunState& s, PrepareState& p, const QString& sql)
{
    OpenWalk(s, s.rsData, sql);
    if (s.rsData.eof()) {
        s.rsData.close();
        return 0;
    }
    const qint64 total = s.rsData.recordCount();
    qint64 done = 0;
    while (!s.rsData.eof()) {
        const PriceRow r = readNameRow(s.rsData);
        ShowProgress(s, ProgressFormB(QStringLiteral("กำลังเตรียมรายการ EName นำมาแก้ไข  ("), total, ++done),
                     r.PartNO + QStringLiteral(" - ") + r.EName);
        s.rsData.moveNext();
    }
    s.rsData.close();
    p.arrPriceRows.clear();
    p.lngPriceRowCount = qint32(total);
    return total;
}

// The correcting walk of the two name twins over the same selection: each element's
// name, when it has one, is given. A name reaches every row of its part number, so
// the elements of one part number are held until the walk has passed them all and
// each is judged on the values read.
template <typename NameOf>
void giveNames(RunState& s, PrepareState& p, const QString& sql, qint64 total, NameOf nameOf)
{
    qint64 done = 0;
    OpenWalk(s, s.rsData, sql);
    WalkByKey(
        s.rsData, p.arrPriceRows, readNameRow,
        [](const PriceRow& a, const PriceRow& b) { return a.PartNO == b.PartNO; },
        [&](const std::vector<PriceRow>& held) {
            for (const PriceRow& r : held) {
                ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแก้ไขรายการ EName ("), total, ++done), r.EName);
                const QString trimmed = trimBlanks(r.EName);
                if (isBlank(r.PartNO) || trimmed.isEmpty())
                    continue;
                const std::optional<QString> name = nameOf(trimmed);
                if (name && !name->isEmpty())
                    giveName(s, r.PartNO, *name);
            }
        });
}

}  // namespace

void ClearQuestionMarkTNames(RunState& s, PrepareState&)
{
    // Four question marks (split so that no trigraph is written).
    runAll(s, {QStringLiteral("Update PriceNew_1 Set TName = '' Where TName = '??" "??" "' ")});
}

void ClearDotModels(RunState& s, PrepareState&)
{
    QStringList list;
    for (const QString& m : ModelColumns())
        list << QStringLiteral("Update PriceNew_1 Set ") + m + QStringLiteral(" = '' Where ") + m +
                    QStringLiteral(" = '.' ");
    runAll(s, list);
}

void ClearLatinTNames(RunState& s, PrepareState&)
{
    QStringList list;
    for (const char* prefix : {"2018", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
                               "L",    "M", "N", "O", "P", "R", "S", "T", "U", "V", "W", "Y"})
        list << QStringLiteral("Update PriceNew_1 Set TName = '' Where TName Like '") + QLatin1String(prefix) +
                    QStringLiteral("%' ");
    runAll(s, list);
}

void TidyPriceNewNames(RunState& s, PrepareState&)
{
    runAll(s, {QStringLiteral("Update PriceNew_1 Set EName = '' Where EName Is Null "),
               QStringLiteral("Update PriceNew_1 Set TName = '' Where TName Is Null "),
               QStringLiteral("Update PriceNew_1 Set TName = EName Where TName = '' "),
               QStringLiteral("Update PriceNew_1 Set PartNO = '' Where PartNO Is Null "),
               QStringLiteral("Delete From PriceNew_1 Where PartNO = '' And TName = '' ")});
}

void ClearGarbledENames(RunState& s, PrepareState& p)
{
    RunTool(s, [&](WorkIndexes& indexes) {
        Exec(s, QStringLiteral("Update PriceNew_1 Set EName = '' Where EName Is Null "));
        indexes.add(QStringLiteral("PriceNew_1"), {QStringLiteral("ID")});
        const QString selection = QStringLiteral("Select ID, EName From PriceNew_1 Where EName <> '' Order By ID");
        OpenWalk(s, s.rsData, selection);
        if (!s.rsData.eof()) {
            const qint64 total = s.rsData.recordCount();
            qint64 read = 0;
            while (!s.rsData.eof()) {
                ShowProgress(s, ProgressFormB(QStringLiteral("กำลังดึงข้อมูลมาแก้ไข ("), total, ++read),
                             QString::number(s.rsData.field(QStringLiteral("ID")).asInt32()) + QStringLiteral(" - ") +
                                 s.rsData.field(QStringLiteral("EName")).asText());
                s.rsData.moveNext();
            }
            s.rsData.close();
            p.arrPriceRows.clear();
            p.lngPriceRowCount = qint32(total);
            // Each row's own name is emptied by its ID, once the walk holds the row.
            qint64 counted = 0;
            OpenWalk(s, s.rsData, selection);
            while (!s.rsData.eof()) {
                const qint32 id = s.rsData.field(QStringLiteral("ID")).asInt32();
                const QString eName = s.rsData.field(QStringLiteral("EName")).asText();
                if (id > 0 && !isBlank(eName)) {
                    ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแก้ไข ("), total, ++counted),
                                 QString::number(id) + QStringLiteral(" - ") + eName);
                    if (eName.startsWith(QStringLiteral("เธ")))
                        Exec(s, QStringLiteral("Update PriceNew_1 Set EName = '' Where ID = ") + QString::number(id));
                }
                s.rsData.moveNext();
            }
        }
        s.rsData.close();
        Exec(s, QStringLiteral("Update PriceNew_1 Set TName = EName "));
    });
}

void CopyPadENames(RunState& s, PrepareState& p)
{
    RunTool(s, [&](WorkIndexes& indexes) {
        const QString selection =
            QStringLiteral("Select PartNO, EName From PriceNew_O Where EName Like 'PAD%' Order By PartNO, EName");
        const qint64 total = readNames(s, p, selection);
        if (total == 0)
            return;
        indexes.add(QStringLiteral("PriceNew_1"), {QStringLiteral("PartNO")});
        giveNames(s, p, selection, total, [](const QString& trimmed) -> std::optional<QString> {
            if (trimmed.startsWith(QStringLiteral("PAD"), Qt::CaseSensitive))
                return trimmed;
            return std::nullopt;
        });
    });
}

void StripStarFromENames(RunState& s, PrepareState& p)
{
    RunTool(s, [&](WorkIndexes& indexes) {
        const QString selection =
            QStringLiteral("Select PartNO, EName From PriceNew_1 Where EName <> '' Order By PartNO, EName");
        const qint64 total = readNames(s, p, selection);
        if (total == 0)
            return;
        indexes.add(QStringLiteral("PriceNew_1"), {QStringLiteral("PartNO")});
        giveNames(s, p, selection, total, [](const QString& trimmed) -> std::optional<QString> {
            if (!trimmed.endsWith(u'*'))
                return std::nullopt;
            // A lone "*" gives no name.
            return trimBlanks(trimmed.chopped(1));
        });
    });
}

}  // namespace morvane::prepare
