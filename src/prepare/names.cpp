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

// Reads PartNO and EName of a selection into the row array; false when it is empty.
bool readNames(RunState& s, PrepareState& p, const QString& sql)
{
    OpenQuery(s, s.rsData, sql);
    if (s.rsData.eof()) {
        s.rsData.close();
        return false;
    }
    const qint64 total = s.rsData.recordCount();
    p.arrPriceRows.clear();
    while (!s.rsData.eof()) {
        PriceRow r;
        // A row without a number is kept as one with an empty number, which no name is given to.
        const db::Field partNo = s.rsData.field(QStringLiteral("PartNO"));
        r.PartNO = partNo.isNull() ? QString() : partNo.asText();
        r.EName = s.rsData.field(QStringLiteral("EName")).asText();
        p.arrPriceRows.push_back(r);
        ShowProgress(s,
                     ProgressFormB(QStringLiteral("กำลังเตรียมรายการ EName นำมาแก้ไข  ("), total,
                                   qint64(p.arrPriceRows.size())),
                     r.PartNO + QStringLiteral(" - ") + r.EName);
        s.rsData.moveNext();
    }
    s.rsData.close();
    p.lngPriceRowCount = qint32(p.arrPriceRows.size());
    return true;
}

// The correcting walk of the two name twins: each element's name, when it has one, is given.
template <typename NameOf>
void giveNames(RunState& s, PrepareState& p, NameOf nameOf)
{
    const qint64 total = p.lngPriceRowCount;
    for (qint32 i = 0; i < p.lngPriceRowCount; ++i) {
        const PriceRow& r = p.arrPriceRows[i];
        ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแก้ไขรายการ EName ("), total, i + 1), r.EName);
        const QString trimmed = trimBlanks(r.EName);
        if (isBlank(r.PartNO) || trimmed.isEmpty())
            continue;
        const std::optional<QString> name = nameOf(trimmed);
        if (name && !name->isEmpty())
            giveName(s, r.PartNO, *name);
    }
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
    RunTool(s, [&] {
        Exec(s, QStringLiteral("Update PriceNew_1 Set EName = '' Where EName Is Null "));
        OpenQuery(s, s.rsData, QStringLiteral("Select ID, EName From PriceNew_1 Where EName <> '' Order By ID"));
        if (!s.rsData.eof()) {
            const qint64 total = s.rsData.recordCount();
            p.arrPriceRows.clear();
            while (!s.rsData.eof()) {
                PriceRow r;
                r.ID = s.rsData.field(QStringLiteral("ID")).asInt32();
                r.EName = s.rsData.field(QStringLiteral("EName")).asText();
                p.arrPriceRows.push_back(r);
                ShowProgress(s,
                             ProgressFormB(QStringLiteral("กำลังดึงข้อมูลมาแก้ไข ("), total,
                                           qint64(p.arrPriceRows.size())),
                             QString::number(r.ID) + QStringLiteral(" - ") + r.EName);
                s.rsData.moveNext();
            }
            s.rsData.close();
            p.lngPriceRowCount = qint32(p.arrPriceRows.size());
            qint64 counted = 0;
            for (const PriceRow& r : p.arrPriceRows) {
                if (r.ID <= 0 || isBlank(r.EName))
                    continue;
                ++counted;
                ShowProgress(s, ProgressFormB(QStringLiteral("กำลังแก้ไข ("), total, counted),
                             QString::number(r.ID) + QStringLiteral(" - ") + r.EName);
                if (r.EName.startsWith(QStringLiteral("เธ")))
                    Exec(s, QStringLiteral("Update PriceNew_1 Set EName = '' Where ID = ") + QString::number(r.ID));
            }
        } else {
            s.rsData.close();
        }
        Exec(s, QStringLiteral("Update PriceNew_1 Set TName = EName "));
    });
}

void CopyPadENames(RunState& s, PrepareState& p)
{
    RunTool(s, [&] {
        if (!readNames(s, p,
                       QStringLiteral("Select PartNO, EName From PriceNew_O Where EName Like 'PAD%' "
                                      "Order By PartNO, EName")))
            return;
        giveNames(s, p, [](const QString& trimmed) -> std::optional<QString> {
            if (trimmed.startsWith(QStringLiteral("PAD"), Qt::CaseSensitive))
                return trimmed;
            return std::nullopt;
        });
    });
}

void StripStarFromENames(RunState& s, PrepareState& p)
{
    RunTool(s, [&] {
        if (!readNames(s, p, QStringLiteral("Select PartNO, EName From PriceNew_1 Where EName <> '' Order By PartNO, EName")))
            return;
        giveNames(s, p, [](const QString& trimmed) -> std::optional<QString> {
            if (!trimmed.endsWith(u'*'))
                return std::nullopt;
            // A lone "*" gives no name.
            return trimBlanks(trimmed.chopped(1));
        });
    });
}

}  // namespace morvane::prepare
