// Replacement-number lists held in AltNO_1 of the raw tables.

#include "prepare/prepare_internal.h"

#include "text/mdu_value.h"

namespace morvane::prepare {

using namespace detail;

// For example "A1, ,B2" gives A1, B2 and three empty texts; the result has five places whatever
// the list holds, so a caller can fill all five columns from it.
std::array<QString, 5> SplitAltNumberList(const QString& list)
{
    // Cut at every comma; blanks around a number and empty places are dropped, and
    // the first five numbers are kept, one a column.
    std::array<QString, 5> pieces;
    size_t used = 0;
    for (const QString& part : list.split(u','))
    {
        const QString number = trimBlanks(part);
        if (number.isEmpty())
            continue;
        // Tested before the write below, so a sixth number ends the loop instead of running past
        // the array.
        if (used == pieces.size())
            break;
        pieces[used++] = number;
    }
    return pieces;
}

// Works table by table: the five kind columns are blanked on every row, with or without a list,
// and then the rows with a filled AltNO_1 are walked and their lists spread over the five number
// columns.
void SplitAltNumberLists(RunState& s, PrepareState& p)
{
    RunTool(s, [&](WorkIndexes& indexes) {
        if (!ReadCountList(s, p, QStringLiteral("PriceNew"), p.arrPriceListNo, p.lngPriceListCount))
            return;
        for (qint32 i = 0; i < p.lngPriceListCount; ++i) {
            const QString t = TableName(QStringLiteral("PriceNew"), p.arrPriceListNo[i]);
            for (int k = 1; k <= 5; ++k)
                Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + KindColumn(k) + QStringLiteral(" = '' "));
            for (int k = 1; k <= 5; ++k)
                NullFixText(s, t, AltColumn(k));
            // Each list is written back to its row by ID.
            indexes.add(t, {QStringLiteral("ID")});
            OpenWalk(s, s.rsData,
                      QStringLiteral("Select ID, AltNO_1, AltNO_2, AltNO_3, AltNO_4, AltNO_5 From ") + t +
                          QStringLiteral(" Where AltNO_1 <> '' "));
            while (!s.rsData.eof()) {
                const qint32 id = s.rsData.field(QStringLiteral("ID")).asInt32();
                const QString list = s.rsData.field(QStringLiteral("AltNO_1")).asText();
                // A single number has no comma, and its row keeps all five number columns as they
                // are.
                if (list.contains(u',')) {
                    const std::array<QString, 5> pieces = SplitAltNumberList(list);
                    QStringList sets;
                    // All five columns are set, so whatever stood in AltNO_2 to AltNO_5 is
                    // overwritten, also where the list had fewer numbers. Columns count from 1,
                    // pieces from 0.
                    for (int k = 1; k <= 5; ++k)
                        sets << AltColumn(k) + QStringLiteral(" = ") + sqlQuote(pieces[k - 1]);
                    Exec(s, QStringLiteral("Update ") + t + QStringLiteral(" Set ") + sets.join(QStringLiteral(", ")) +
                                QStringLiteral(" Where ID = ") + QString::number(id));
                }
                s.rsData.moveNext();
            }
            s.rsData.close();
        }
    });
}

// Replaces a single number in AltNO_1 by its find key, editing the row through the open recordset.
// Run after SplitAltNumberLists it also reaches the first number of each former list; run before,
// those rows are skipped here and their first numbers stay as the split wrote them.
void CleanFirstAltNumbers(RunState& s, PrepareState& p)
{
    RunTool(s, [&] {
        if (!ReadCountList(s, p, QStringLiteral("PriceNew"), p.arrPriceListNo, p.lngPriceListCount))
            return;
        for (qint32 i = 0; i < p.lngPriceListCount; ++i) {
            const QString t = TableName(QStringLiteral("PriceNew"), p.arrPriceListNo[i]);
            NullFixText(s, t, AltColumn(1));
            OpenQuery(s, s.rsData,
                      QStringLiteral("Select ID, AltNO_1, AltNO_2, AltNO_3, AltNO_4, AltNO_5 From ") + t +
                          QStringLiteral(" Where AltNO_1 <> '' "));
            while (!s.rsData.eof()) {
                const QString number = s.rsData.field(QStringLiteral("AltNO_1")).asText();
                // A list is left for the split: its find key would run the numbers together.
                if (!number.contains(u',')) {
                    // Only AltNO_1 is changed, and update comes before moveNext so that the edit
                    // is written while its row is still current.
                    s.rsData.setField(QStringLiteral("AltNO_1"), TextValue(MakeFindKey(number)));
                    s.rsData.update();
                }
                s.rsData.moveNext();
            }
            s.rsData.close();
        }
    });
}

}  // namespace morvane::prepare
