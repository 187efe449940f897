#pragma once
// A shop database of one of the later layouts with the staging table, the counter,
// the group tables and a stored part, and a run state opened on it through the
// Access option or through the ODBC driver manager.

#include "addition/addition.h"
#include "core/run_state.h"
#include "shop_fixture.h"
#include "shop_layouts.h"
#include "test_support.h"
#include "test_text.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace morvane::test {

// The widths of the brand's tables in one layout, as its rows have values, and
// where the look-ups find the ID, the kind and the number (1-based).
struct ShopShape {
    int ptaWidth;
    int idAt;
    int kindAt;
    int numberAt;         // PartNO, or FPartNO in the folded layouts
    const char* numberColumn;
    int altWidth;
};

inline ShopShape shapeOf(const QString& tag)
{
    const bool folded = tag == u"P.45 (Bar)" || tag == u"P.48 (Bar)" || tag == u"P.49 (Bar)" ||
                        tag == u"P.64 (Bar)" || tag == u"P.65 (Bar)";
    struct W { const char16_t* tag; int width; };
    static const W widths[] = {{u"V.46 (Bar)", 41}, {u"P.43", 43}, {u"P.44 (Bar)", 42}, {u"P.46 (Bar)", 42},
                               {u"P.47001 (Bar)", 42}, {u"P.62 (Bar)", 42}, {u"D.47 (Bar)", 42}, {u"P.52", 38},
                               {u"P.61 (Bar)", 42}, {u"P.45 (Bar)", 47}, {u"P.64 (Bar)", 36}, {u"P.65 (Bar)", 36},
                               {u"P.48 (Bar)", 43}, {u"P.49 (Bar)", 27}};
    int width = 0;
    for (const W& w : widths)
        if (tag == QString::fromUtf16(w.tag))
            width = w.width;
    const bool p64 = tag == u"P.64 (Bar)" || tag == u"P.65 (Bar)";
    const int shift = p64 ? 1 : 0;
    return {width,           2 + shift, 3 + shift, folded ? 4 + shift : 5, folded ? "FPartNO" : "PartNO",
            tag == u"P.49 (Bar)" ? 6 : 4};
}

// One staged row; unset fields are empty texts and zero prices.
struct Staged {
    QString kind, partNo;
    std::vector<std::pair<QString, QString>> alts;  // (AKind_k, AltNO_k), up to five
    QString eName, tName;
    QStringList models;
    QString description, import;
    double price = 0, sale = 0;
    QString disPrice, disSale;
};

class LaterShop {
    TempDir dir_;

public:
    static constexpr qint32 kBrand = 7;

    LaterShop(const QString& tag, bool optAccess = true) : tag(tag), shape(shapeOf(tag))
    {
        path = dir_.file(QStringLiteral("Zentavo.accdb"));
        layouts::createShop(path, tag, kBrand);
        s.strBrandName = QStringLiteral("VADUDA");
        s.strVer = tag;
        s.lngBrandID = kBrand;
        s.inputs.optAccess = optAccess;
        if (optAccess) {
            s.inputs.shopFilePath = path;
        } else {
            registerSqlServerOdbcDriver();
            s.inputs.server = QStringLiteral("localhost");
            s.inputs.login = QStringLiteral("sa");
            s.inputs.database = path;
        }
    }

    // A stored part: its ID, kind and number (the folded number in the folded
    // layouts) at their positions, 0 elsewhere.
    void storePart(qint32 id, const QString& kind, const QString& number)
    {
        const int partNoAt = layouts::ptaPosition(tag, QStringLiteral("PartNO"));
        Row row;
        for (int i = 1; i <= shape.ptaWidth; ++i) {
            if (i == shape.idAt)
                row << id;
            else if (i == shape.kindAt)
                row << kind;
            else if (i == shape.numberAt || i == partNoAt)
                row << number;
            else
                row << 0;
        }
        insertRows(path, QStringLiteral("Pta7"), {row});
    }

    void setCounter(qint32 last) { insertRows(path, QStringLiteral("LastID"), {{QStringLiteral("Pta7"), last}}); }

    void stage(const Staged& r)
    {
        // The update step stages a text in every column; never a Null.
        const auto t = [](const QString& text) { return QVariant(text.isNull() ? QStringLiteral("") : text); };
        Row row{kBrand, t(r.partNo), t(r.kind)};
        for (int k = 0; k < 5; ++k) {
            const bool has = k < int(r.alts.size());
            row << t(has ? r.alts[k].second : QString()) << t(has ? r.alts[k].first : QString());
        }
        row << t(r.eName) << t(r.tName);
        for (int m = 0; m < 12; ++m)
            row << t(m < r.models.size() ? r.models[m] : QString());
        row << t(r.description) << t(r.import) << r.price << t(r.disPrice) << r.sale << t(r.disSale);
        insertRows(path, QStringLiteral("PriceList"), {row});
    }

    void run(qint16 chunkNo = 1) { AddNewPartsByVersion(s, chunkNo); }

    // Values as text, in column order.
    QList<QStringList> rows(const QString& sql) const
    {
        QList<QStringList> out;
        for (const Row& r : queryRows(path, sql)) {
            QStringList values;
            for (const QVariant& v : r)
                values << v.toString();
            out << values;
        }
        return out;
    }
    QStringList ptaRow(qint32 id) const
    {
        const auto found = rows(QStringLiteral("Select * From Pta7 Where PartID = %1").arg(id));
        return found.size() == 1 ? found.front() : QStringList{QStringLiteral("<%1 rows>").arg(found.size())};
    }
    QStringList altRow(qint32 id) const
    {
        const auto found = rows(QStringLiteral("Select * From Alt7 Where AltID = %1").arg(id));
        return found.size() == 1 ? found.front() : QStringList{QStringLiteral("<%1 rows>").arg(found.size())};
    }
    int count(const QString& sql) const { return queryValue(path, sql).toInt(); }
    int ptaCount() const { return count(QStringLiteral("Select Count(*) From Pta7")); }
    int stagedCount() const { return count(QStringLiteral("Select Count(*) From PriceList")); }
    qint32 counter() const
    {
        return queryValue(path, QStringLiteral("Select LastID From LastID Where NameID = 'Pta7'")).toInt();
    }
    // The group pairs (PartID, AltID), sorted.
    std::vector<std::pair<int, int>> groupPairs() const
    {
        std::vector<std::pair<int, int>> out;
        for (const Row& r : queryRows(path, QStringLiteral("Select PartID, AltID From AltG7")))
            out.emplace_back(r.value(0).toInt(), r.value(1).toInt());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The partner IDs of one part.
    std::vector<int> partnersOf(int id) const
    {
        std::vector<int> out;
        for (const auto& [part, alt] : groupPairs())
            if (part == id)
                out.push_back(alt);
        return out;
    }

    QString tag;
    ShopShape shape;
    QString path;
    RunState s;
};

}  // namespace morvane::test
