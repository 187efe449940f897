#pragma once
// The rows that a new part of the brand-code scheme gets, written out value by
// value in the tables' column order: Pta_<C> (47 values under "P.66 (Bar)", 59
// under "P.68 (Bar)") and Pta_Alt_<C> (10 / 11 values).

#include "test_support.h"

#include <QString>
#include <QVariant>

namespace morvane::test::brand_code {

inline const QString kP66 = QStringLiteral("P.66 (Bar)");
inline const QString kP68 = QStringLiteral("P.68 (Bar)");

// The date key of a run on 26/12/2026 (26/12/2569 in the Buddhist era).
inline constexpr qint32 kDateKey = 25691226;

// What a number's rows carry of the turn that wrote them.
struct Names {
    qint32 eNameId = 0, tNameId = 0;
    QString chrE, fE, e, chrT, fT, t;  // index letter, find key and text of each name
};
struct Texts {
    QVariant price, sale;
    QString disPrice, disSale, description, import, model;
};

inline const QString kLabel66 = QStringLiteral("แท้เบิกห้าง");
inline const QString kLabel68 = QStringLiteral("แท้");

// The 47 values of a part row of "P.66 (Bar)".
inline Row ptaRow66(qint32 brandId, const QString& brand, qint32 partId, const QString& key, const QString& fkey,
                    const Names& n, const Texts& x)
{
    const QString e;
    return {1, 0, 0, 0, 0, brandId, 0, 0, 0, 0,                               // 1-10
            partId, 0, n.eNameId, n.tNameId, 1, kLabel66, e, e, fkey, key,    // 11-20
            n.chrE, n.fE, n.e, n.chrT, n.fT, n.t, e, brand, e, e,             // 21-30
            x.price, x.disPrice, x.sale, x.disSale, e, e, 0, 0, 0, 0,         // 31-40
            0, e, 0, 0, 0, 0, kDateKey};                                      // 41-47
}

// The 59 values of a part row of "P.68 (Bar)".
inline Row ptaRow68(qint32 brandId, const QString& brand, qint32 partId, const QString& key, const QString& fkey,
                    const Names& n, const Texts& x)
{
    const QString e;
    return {0, 0, 0, 0, 0, 0, 1, 0, 0, brandId,                                          // 1-10
            0, 0, 0, partId, 0, n.eNameId, n.tNameId, 0, brand, kLabel68,                // 11-20
            e, e, fkey, key, n.chrE, n.fE, n.e, n.chrT, n.fT, n.t,                       // 21-30
            x.description, e, e, x.model, x.import, 1, x.price, x.disPrice, 0, x.sale,   // 31-40
            x.disSale, 0, e, e, 0, e, 0, e, 0, 0,                                        // 41-50
            0, 0, 0, 0, 0, 0, 0, 0, kDateKey};                                           // 51-59
}

inline Row altRow66(qint32 brandId, qint32 partId, const QString& key, const Texts& x)
{
    return {partId, 0, brandId, kLabel66, QString(), key, x.price, x.sale, 0, 0};
}

inline Row altRow68(qint32 brandId, qint32 partId, const QString& key, const Texts& x)
{
    return {partId, 0, brandId, 0, key, key, kLabel68, x.price, x.sale, 0, 0};
}

// The rows of one scheme, by tag.
inline Row ptaRow(const QString& tag, qint32 brandId, const QString& brand, qint32 partId, const QString& key,
                  const QString& fkey, const Names& n, const Texts& x)
{
    return tag == kP66 ? ptaRow66(brandId, brand, partId, key, fkey, n, x)
                       : ptaRow68(brandId, brand, partId, key, fkey, n, x);
}
inline Row altRow(const QString& tag, qint32 brandId, qint32 partId, const QString& key, const Texts& x)
{
    return tag == kP66 ? altRow66(brandId, partId, key, x) : altRow68(brandId, partId, key, x);
}

}  // namespace morvane::test::brand_code
