// Whole clicks that carry a price list into first-generation shop files: stored
// parts refreshed, new parts added with their groups, the second pass over what
// still differs, the change report, and a second run that changes nothing.

#include "whole_transfer_util.h"

#include <QFile>
#include <QRegularExpression>

using namespace morvane;
using namespace morvane::test;

namespace {

const Message G{messages::finished(), MessageStyle::Plain};
const Message H{messages::cannotSave(), MessageStyle::Plain};

// Stored parts as "Kind|PartNO|EName|TName|Price|Sale", in PartID order.
QStringList storedParts(const QString& shop)
{
    QStringList parts;
    for (const Row& r : queryRows(shop, QStringLiteral("Select Kind, PartNO, EName, TName, Price, Sale From Pta7 "
                                                      "Order By PartID")))
        parts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                          r[5].toString());
    return parts;
}

QStringList groupRows(const QString& shop)
{
    QStringList rows;
    for (const Row& r : queryRows(shop, QStringLiteral("Select PartID, AltID From AltG7 Order By PartID, AltID")))
        rows << r[0].toString() + u'-' + r[1].toString();
    return rows;
}

void arrange(WholeTransfer& t)
{
    insertNamed(t.shop, QStringLiteral("Pta7"), QStringLiteral("PartID, UpRec, Kind, PartNO, EName, TName, Price, Sale"),
                {{1, 0, "1", "A100", "OLD", "OLD", 200, 150}, {2, 1, "1", "B200", "KEEP", "KEEP", 90, 80}});
    insertNamed(t.shop, QStringLiteral("Alt7"), QStringLiteral("AltID, APrice"), {{1, 200}, {2, 90}});
    insertNamed(t.shop, QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{"Pta7", 2}});
    insertListRows(t.priceList, QStringLiteral("PriceList_1"),
                   {part("1", "A100", 250, 0, {{"EName", "CLAMP"}, {"TName", u8("แคลมป์")}, {"Model_1", "ZX"}}),
                    part("1", "B200", 95, 0, {{"EName", "BOLT"}, {"TName", "NEW"}}),
                    part("1", "C300", 300, 280, {{"EName", "NUT"}, {"AKind_1", "2"}, {"AltNO_1", "C301"}})});
    // A100 listed again in a later chunk with another price: the check finds chunk 1's row
    // priced differently, the second pass applies it, and the report lists chunk 2's row.
    insertListRows(t.priceList, QStringLiteral("PriceList_2"),
                   {part("1", "A100", 260, 0, {{"TName", u8("แคลมป์")}, {"Model_1", "ZX"}}),
                    part("", "D400", 10, 0, {{"EName", "PIN"}})});
}

}  // namespace

TEST(WholeTransfer, FirstGenerationTagsEndToEnd)
{
    const char* tags[] = {"Ver 3.1 SQL", "V.31", "V.33", "V.34", "V.42", "V.43", "V.45", "P.42"};
    for (const char* tag : tags) {
        for (bool optAccess : {true, false}) {
            if (!optAccess && qstrcmp(tag, "V.31") != 0 && qstrcmp(tag, "Ver 3.1 SQL") != 0)
                continue;
            SCOPED_TRACE(std::string(tag) + (optAccess ? " (file)" : " (SQL option, ODBC)"));
            WholeTransfer t(QString::fromLatin1(tag), {2, 1}, optAccess);
            arrange(t);
            // On SQL Server no transaction is open while window events are let through
            // (a shop file groups the pass's statements into transactions of its own).
            int eventsInTransaction = 0;
            t.ui.onEvents = [&] {
                if (t.s.cnADO2 && t.s.cnADO2->inTransaction())
                    ++eventsInTransaction;
            };
            ASSERT_EQ(t.click(), QList<Message>{G});
            if (!optAccess)
                EXPECT_EQ(eventsInTransaction, 0);

            EXPECT_EQ(storedParts(t.shop),
                      (QStringList{u8("1|A100|CLAMP|แคลมป์|250|250"), "1|B200|KEEP|KEEP|95|95", "1|C300|NUT|NUT|300|280",
                                   "2|C301|NUT|NUT|300|280", "|D400|PIN|PIN|10|10"}));
            // C301, sent on as a replacement number, is staged too and finds itself added: a lone-part row.
            EXPECT_EQ(groupRows(t.shop), (QStringList{"3-4", "4-0", "4-3", "5-0"}));
            EXPECT_EQ(queryRows(t.shop, QStringLiteral("Select AltID From Alt7 Order By AltID")),
                      (Rows{{0}, {1}, {2}, {3}, {4}, {5}}));
            EXPECT_EQ(queryValue(t.shop, QStringLiteral("Select count(*) From PriceList")).toInt(), 0);
            EXPECT_EQ(queryRows(t.priceList, QStringLiteral("Select Kind, PartNO, Price From PriceListAll")),
                      (Rows{{"1", "A100", 250}}));
            EXPECT_EQ(t.gridRow(1), (QStringList{"1", "", "1-A100", u8("แคลมป์"), "ZX", "250", "260"}));
            EXPECT_EQ(t.gridRow(2), QStringList(7));

            // A second run changes nothing in the shop file and reports the same.
            const QStringList before = dumpFile(t.shop);
            ASSERT_EQ(t.click(), QList<Message>{G});
            EXPECT_EQ(dumpFile(t.shop), before);
            EXPECT_EQ(t.gridRow(1), (QStringList{"1", "", "1-A100", u8("แคลมป์"), "ZX", "250", "260"}));
        }
    }
}

TEST(WholeTransfer, NothingDifferingRunsNeitherSecondPassNorReport)
{
    WholeTransfer t(QStringLiteral("V.31"), {1});
    insertListRows(t.priceList, QStringLiteral("PriceList_1"), {part("1", "N1", 10, 0)});
    t.ui.grid[{1, 3}] = QStringLiteral("earlier");
    ASSERT_EQ(t.click(), QList<Message>{G});
    EXPECT_EQ(storedParts(t.shop), QStringList{"1|N1|||10|10"});
    EXPECT_EQ(queryValue(t.priceList, QStringLiteral("Select count(*) From PriceListAll")).toInt(), 0);
    EXPECT_EQ(t.ui.gridText(1, 3), QStringLiteral("earlier"));
}

TEST(WholeTransfer, ShopFileIsWorkedWithAWriteAheadLogAndLeftAsFound)
{
    WholeTransfer t(QStringLiteral("V.31"), {1});
    insertListRows(t.priceList, QStringLiteral("PriceList_1"), {part("1", "N1", 10, 0)});
    QStringList modes;
    t.ui.onEvents = [&] {
        if (t.s.cnADO2 && t.s.cnADO2->isOpen())
            modes << queryValue(t.shop, QStringLiteral("PRAGMA journal_mode")).toString();
    };
    ASSERT_EQ(t.click(), QList<Message>{G});
    modes.removeDuplicates();
    EXPECT_EQ(modes, QStringList{"wal"});
    EXPECT_EQ(queryValue(t.shop, QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
    EXPECT_FALSE(QFile::exists(t.shop + QStringLiteral("-morvane-journal")));
    EXPECT_FALSE(QFile::exists(t.shop + QStringLiteral("-wal")));
    // The price-list file keeps its own mode throughout.
    EXPECT_EQ(queryValue(t.priceList, QStringLiteral("PRAGMA journal_mode")).toString(), "delete");

    // An error ends the transfer just the same.
    execSql(t.priceList, QStringLiteral("Insert Into PriceList_Count Values (9)"));
    ASSERT_EQ(t.click(), QList<Message>{H});
    EXPECT_EQ(queryValue(t.shop, QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
    EXPECT_FALSE(QFile::exists(t.shop + QStringLiteral("-morvane-journal")));
}

TEST(WholeTransfer, HostileTextsAreStoredAsTextAndNothingElseChanges)
{
    const QString hostile[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("'; Drop Table Pta7; --"),
        QStringLiteral("a\x01\tb\x7f\x14z"),
        u8("ไฟหน้า เแโใไ"),
        QString::fromUtf16(u"\U0001F697\U0001F527x"),
        QString(90, u'w') + QString::fromUtf16(u"\U0001F697"),
        QStringLiteral("%_*?[]\"\\,"),
        QStringLiteral("\") Or 1=1 --"),
    };
    const int count = 2000;
    WholeTransfer t(QStringLiteral("V.31"), {1});
    t.ui.inputs.createTable = true;  // the staging table with its indexes
    insertNamed(t.shop, QStringLiteral("Pta7"), QStringLiteral("PartID, UpRec, Kind, PartNO, EName, TName, Price, Sale"),
                {{1, 1, "9", "KEEP", "K", "K", 5, 5}});
    insertNamed(t.shop, QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{"Pta7", 1}});
    QList<QVariantMap> rows;
    QStringList numbers;
    const int kinds = int(std::size(hostile));
    for (int i = 0; i < count; ++i) {
        const QString h = hostile[i % kinds];
        QVariantMap r = part(hostile[(i + 1) % kinds], h + QString::number(i), 10 + i, 0);
        for (const QString& c : layouts::listRowColumns())
            if (c != u"Kind" && c != u"PartNO" && c != u"Price" && c != u"Sale" && !c.startsWith(u"AltNO") &&
                !c.startsWith(u"AKind"))
                r.insert(c, h);
        numbers << h + QString::number(i);
        // The first rows carry five replacement numbers, each of its own hostile kind;
        // those of another kind than the part's are sent on as rows of their own.
        for (int k = 1; k <= 5 && i < 200; ++k) {
            const QString number = hostile[(i + k) % kinds] + QStringLiteral("R%1-%2").arg(k).arg(i);
            r.insert(QStringLiteral("AKind_%1").arg(k), hostile[(i + k / 2) % kinds]);
            r.insert(QStringLiteral("AltNO_%1").arg(k), number);
            numbers << number;
        }
        rows << r;
    }
    insertListRows(t.priceList, QStringLiteral("PriceList_1"), rows);
    const QStringList tablesBefore = dumpFile(t.shop).filter(QRegularExpression(QStringLiteral(":$")));
    const QStringList fixed = dumpFile(t.shop, {QStringLiteral("Pta7"), QStringLiteral("Alt7"), QStringLiteral("AltG7"),
                                                QStringLiteral("LastID"), QStringLiteral("PriceList")});

    ASSERT_EQ(t.click(), QList<Message>{G});
    // No table went or came, the tables the transfer does not add to are as they were,
    // and the stored part outside the list keeps its row.
    EXPECT_EQ(dumpFile(t.shop).filter(QRegularExpression(QStringLiteral(":$"))), tablesBefore);
    EXPECT_EQ(dumpFile(t.shop, {QStringLiteral("Pta7"), QStringLiteral("Alt7"), QStringLiteral("AltG7"),
                                QStringLiteral("LastID"), QStringLiteral("PriceList")}),
              fixed);
    EXPECT_EQ(queryRows(t.shop, QStringLiteral("Select PartNO, EName, Price From Pta7 Where PartID = 1")),
              (Rows{{"KEEP", "K", 5}}));
    // Every number stored once as the text it is, under its kind, with its names.
    QStringList got;
    for (const Row& r : queryRows(t.shop, QStringLiteral("Select PartNO From Pta7 Where PartID > 1")))
        got << r[0].toString();
    QStringList expected = numbers;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    for (int i = 0; i < kinds; ++i) {
        const QString number = hostile[i] + QString::number(i);
        EXPECT_EQ(queryRows(t.shop, QStringLiteral("Select Kind, EName From Pta7 Where PartNO = ?"), {number}),
                  (Rows{{hostile[(i + 1) % kinds], hostile[i]}}));
        const QString third = hostile[(i + 3) % kinds] + QStringLiteral("R3-%1").arg(i);
        EXPECT_EQ(queryRows(t.shop, QStringLiteral("Select Kind From Pta7 Where PartNO = ?"), {third}),
                  (Rows{{hostile[(i + 1) % kinds]}}));
    }
}
