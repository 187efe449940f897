// A transfer killed (SIGKILL) at several points leaves a sound shop file without a
// half-added part, and a rerun reaches the end state of an unbroken run.

#include "whole_transfer_util.h"

#include <QFile>
#include <QProcess>

using namespace morvane;
using namespace morvane::test;

namespace {

// Runs the transfer in a child process that can be killed at a chosen statement, so that the test
// itself survives the kill. One unbroken run supplies the statement count and the end state; the
// kill points are percentages of that count. After each kill the shop file is checked for
// half-added parts, then a second run on the same files must reach the same end state. The files
// are compared as text dumps, with one kind of row filtered out first.
struct ChildRun {
    bool killed = false;
    long long statements = 0;
    QString message;
};

// A killAt of 0 lets the child run to its end. It prints the statement count on the first line and
// the message on the second. A killed child's output is not used, so its count stays 0 and its
// message empty; the same holds for a child that prints fewer than two lines, which the caller's
// checks on the message then catch.
ChildRun runChild(const QString& shop, const QString& priceList, long long killAt)
{
    QProcess p;
    p.start(QStringLiteral(MORVANE_TRANSFER_CHILD), {shop, priceList, QString::number(killAt)});
    EXPECT_TRUE(p.waitForFinished(60000));
    ChildRun r;
    r.killed = p.exitStatus() == QProcess::CrashExit;
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    if (!r.killed && out.size() >= 2) {
        r.statements = out[0].toLongLong();
        r.message = out[1];
    }
    return r;
}

void arrange(WholeTransfer& t)
{
    // Parts 1 and 2 start out whole, with number rows, group rows and a counter at 2, so whatever
    // halfAddedParts reports later comes from the transfer.
    insertNamed(t.shop, QStringLiteral("Pta7"), QStringLiteral("PartID, UpRec, Kind, PartNO, EName, TName, Price, Sale"),
                {{1, 0, "1", "A100", "OLD", "OLD", 200, 150}, {2, 1, "1", "B200", "KEEP", "KEEP", 90, 80}});
    insertNamed(t.shop, QStringLiteral("Alt7"), QStringLiteral("AltID, APrice"), {{1, 200}, {2, 90}});
    insertNamed(t.shop, QStringLiteral("AltG7"), QStringLiteral("ID, PartID, AltID"), {{0, 1, 0}, {0, 2, 0}});
    insertNamed(t.shop, QStringLiteral("LastID"), QStringLiteral("NameID, LastID"), {{"Pta7", 2}});
    for (int chunk = 1; chunk <= 2; ++chunk) {
        QList<QVariantMap> rows;
        // Both chunks carry the two stored parts again, A100 at 250 in the first and at 260 in the
        // second, so the order of the chunks matters for a changed price.
        rows << part("1", "A100", 240 + chunk * 10, 0, {{"EName", "CLAMP"}});
        rows << part("1", "B200", 95, 0, {{"EName", "BOLT"}});
        for (int i = 0; i < 12; ++i) {
            // Zero-padded to two digits: i = 3 in chunk 1 gives N1-03 with the replacement N1-03A
            // and, because 3 divides by 3, also N1-03B. Each chunk thus brings 12 new parts and 16
            // replacement numbers.
            const QString n = QStringLiteral("N%1-%2").arg(chunk).arg(i, 2, 10, QLatin1Char('0'));
            QVariantMap more{{"EName", "NEW " + n}, {"TName", u8("ใหม่")}, {"AKind_1", "2"}, {"AltNO_1", n + "A"}};
            if (i % 3 == 0)
                more.insert(QStringLiteral("AltNO_2"), n + QStringLiteral("B"));
            rows << part("1", n, 100 + i, 90 + i, more);
        }
        insertListRows(t.priceList, QStringLiteral("PriceList_%1").arg(chunk), rows);
    }
}

// A part is whole when its parts row, its number row and a group row all exist.
QStringList halfAddedParts(const QString& shop)
{
    QStringList found;
    const auto ids = [&](const char* sql) {
        QList<qint64> list;
        for (const Row& r : queryRows(shop, QString::fromLatin1(sql)))
            list << r[0].toLongLong();
        return list;
    };
    const QList<qint64> parts = ids("Select PartID From Pta7");
    const QList<qint64> numbers = ids("Select AltID From Alt7 Where AltID <> 0");
    const QList<qint64> grouped = ids("Select PartID From AltG7 Where PartID <> 0");
    for (qint64 id : parts)
        if (!numbers.contains(id) || !grouped.contains(id))
            found << QStringLiteral("part %1").arg(id);
    // The reverse direction: a number row whose part was not written counts as half added too.
    for (qint64 id : numbers)
        if (!parts.contains(id))
            found << QStringLiteral("number row %1").arg(id);
    // An id above the counter means the part was kept but the counter's step was lost, and a later
    // addition could hand out the same id again.
    const qint64 last = queryValue(shop, QStringLiteral("Select LastID From LastID Where NameID = 'Pta7'")).toLongLong();
    for (qint64 id : parts)
        if (id > last)
            found << QStringLiteral("part %1 above the counter %2").arg(id).arg(last);
    return found;
}

// The state to compare, without one row the addition writes by the order of its work:
// a replacement number that the chunk pass staged on its own, and that its main part's
// staged row added before, gets a lone-part row (0, PartID, 0) beside its group rows.
// A rerun after a kill finds such a number stored and stages it no more.
QStringList comparable(const QStringList& dump)
{
    // AltG7 rows read "0|PartID|AltID"; the table's name line ends in ":".
    QStringList grouped;
    // Two passes, because a lone row may come before the group rows that decide its fate. For
    // example 0|5|6 puts 5 in the list, so 0|5|0 is dropped, while 0|8|0 stays if 8 has no other
    // group row.
    QString table;
    for (const QString& line : dump) {
        if (line.endsWith(u':'))
            table = line;
        else if (table == u"AltG7:" && !line.endsWith(QStringLiteral("|0")))
            grouped << line.section(u'|', 1, 1);
    }
    QStringList out;
    for (const QString& line : dump) {
        if (line.endsWith(u':'))
            table = line;
        else if (table == u"AltG7:" && line.endsWith(QStringLiteral("|0")) && grouped.contains(line.section(u'|', 1, 1)))
            continue;
        out << line;
    }
    return out;
}

}  // namespace

TEST(KilledTransfer, LeavesASoundFileAndARerunEndsAsAnUnbrokenRun)
{
    WholeTransfer original(QStringLiteral("V.31"), {1, 2});
    arrange(original);
    // The transfer changes both files, so every run gets its own copies and the arranged pair
    // stays as it was.
    const auto copyTo = [&](const QString& name) {
        const QString shop = original.dir.file(name + QStringLiteral(".accdb"));
        const QString priceList = original.dir.file(name + QStringLiteral(".mdb"));
        EXPECT_TRUE(QFile::copy(original.shop, shop));
        EXPECT_TRUE(QFile::copy(original.priceList, priceList));
        return std::pair{shop, priceList};
    };

    const auto [shop, priceList] = copyTo(QStringLiteral("unbroken"));
    const ChildRun unbroken = runChild(shop, priceList, 0);
    ASSERT_FALSE(unbroken.killed);
    ASSERT_EQ(unbroken.message, messages::finished());
    // With more than 100 statements even the 1 percent point is a real statement; 200 statements
    // would give kills at 2, 14, 30 and so on.
    ASSERT_GT(unbroken.statements, 100);
    const QStringList endShop = comparable(dumpFile(shop));
    const QStringList endList = dumpFile(priceList);
    ASSERT_TRUE(halfAddedParts(shop).isEmpty());

    int unfinished = 0;
    for (int percent : {1, 7, 15, 25, 33, 42, 50, 58, 66, 75, 83, 91, 97}) {
        // The lower bound keeps 0 out, which would mean no kill at all.
        const long long at = std::max<long long>(1, unbroken.statements * percent / 100);
        SCOPED_TRACE("killed at statement " + std::to_string(at));
        const auto [killedShop, killedList] = copyTo(QStringLiteral("killed%1").arg(percent));
        ASSERT_TRUE(runChild(killedShop, killedList, at).killed);
        EXPECT_EQ(queryValue(killedShop, QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        // This must hold before the rerun, which might otherwise complete a half-added part and
        // hide it.
        EXPECT_EQ(halfAddedParts(killedShop), QStringList());
        if (comparable(dumpFile(killedShop)) != endShop)
            ++unfinished;

        const ChildRun rerun = runChild(killedShop, killedList, 0);
        ASSERT_FALSE(rerun.killed);
        EXPECT_EQ(rerun.message, messages::finished());
        const QStringList after = comparable(dumpFile(killedShop));
        // These two lists only make a failure readable. The comparison below is stricter: it also
        // sees a different order or a repeated line, in which case both lists can be empty.
        QStringList onlyAfter, onlyEnd;
        for (const QString& l : after)
            if (!endShop.contains(l))
                onlyAfter << l;
        for (const QString& l : endShop)
            if (!after.contains(l))
                onlyEnd << l;
        EXPECT_EQ(after, endShop) << "only after the rerun:\n"
                                  << onlyAfter.join(u'\n').toStdString() << "\nonly after the unbroken run:\n"
                                  << onlyEnd.join(u'\n').toStdString();
        EXPECT_EQ(dumpFile(killedList), endList);
        // SQLite's rollback-journal mode has to be in force at the end, and no journal file may be
        // left beside the shop file.
        EXPECT_EQ(queryValue(killedShop, QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
        EXPECT_FALSE(QFile::exists(killedShop + QStringLiteral("-morvane-journal")));
    }
    // The kills came while there was work left to do.
    EXPECT_GE(unfinished, 10);
}
