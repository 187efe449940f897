// Links of parts to the car models they fit (brand-code scheme).
//
// Pta_ModelID holds, after BrandID and ModelID: FBModel (the find key of the
// brand followed by the model text, the key models are found by), the brand
// followed by the model text as written, the model text, and a closing 0.

#include "identity/identity.h"

#include "db/sql_text.h"
#include "identity/identity_internal.h"
#include "text/mdu_value.h"

namespace morvane {

using namespace identity_detail;

// Looks the model up by its find key. Answer 1 leaves rsFind open on the row, so the caller must
// read ModelID from it and close it; answer 0 has closed it already.
qint16 FindModelID(RunState& s, const QString& brandAndModel)
{
    const QString key = MakeFindKey(brandAndModel);
    s.strSQL = QStringLiteral("Select Distinct ModelID From Pta_ModelID Where FBModel = ") + db::sqlQuote(key) +
               QStringLiteral(" ");
    s.rsFind.openReadOnly(s.strSQL, s.shop());
    if (s.rsFind.eof()) {
        s.rsFind.close();
        return 0;
    }
    return 1;
}

// Goes through rsFind, the recordset FindModelID leaves open on a hit, so that row must be read
// and closed before this is called.
qint16 HasBrandCarLink(RunState& s, qint32 partId, qint32 brandId, qint32 modelId)
{
    s.strSQL = QStringLiteral("Select PartID From Pta_BrandCar Where PartID = %1 And BrandID = %2 And ModelID = %3")
                   .arg(num(partId), num(brandId), num(modelId));
    s.rsFind.openReadOnly(s.strSQL, s.shop());
    const qint16 found = s.rsFind.eof() ? 0 : 1;
    s.rsFind.close();
    return found;
}

// Takes one of two ways: with at least one model text it links each text that isn't blank,
// otherwise it makes sure the part has some link and a Pta_Model row. Errors from the statements
// run here go to the caller.
qint16 LinkPartModels(RunState& s, qint32 partId, const ModelTexts& models)
{
    const QString b = num(s.lngBrandID);
    const QString brand = db::sqlQuote(s.strBrandName);

    // The twelve trimmed texts run together are blank only when every one of them is, which
    // decides between the two ways below.
    QString joined;
    for (const QString& m : models)
        joined += trimBlanks(m);

    if (!isBlank(joined)) {
        for (const QString& m : models) {
            if (isBlank(m))
                continue;
            qint32 modelId = 0;
            const QString brandAndModel = s.strBrandName + m;
            if (FindModelID(s, brandAndModel) == 1) {
                // The ID is taken before the close because HasBrandCarLink opens rsFind again for
                // its own query.
                modelId = s.rsFind.field(QStringLiteral("ModelID")).asWholeInt32();
                s.rsFind.close();
                if (HasBrandCarLink(s, partId, s.lngBrandID, modelId) == 1)
                    continue;
            } else {
                // FindModelID has closed rsFind here, so the counter can use it. GetNextID catches
                // its own errors and answers 0.
                modelId = GetNextID(s, QStringLiteral("ModelID"));
                // ModelID 0 marks the no-model link; a model never takes it.
                if (modelId == 0)
                    throw Error(QStringLiteral("No new ModelID could be drawn from LastID"));
                // The model row is written before its link. A text that stands twice in the list
                // is therefore found on its second turn, with its link, and adds no second row to
                // either table.
                run(s, QStringLiteral("Insert Into Pta_ModelID Values( 0, %1, %2, %3, %4, %5, 0 )")
                           .arg(b, num(modelId), db::sqlQuote(MakeFindKey(brandAndModel)),
                                db::sqlQuote(brandAndModel), db::sqlQuote(m)));
            }
            run(s, QStringLiteral("Insert Into Pta_BrandCar Values( %1, %2, %3, %4, %5 )")
                       .arg(num(partId), b, num(modelId), brand, db::sqlQuote(m)));
        }
        return 0;
    }

    // A link to any model counts here, so a part that already has a real model gets no ModelID 0
    // row beside it.
    s.strSQL = QStringLiteral("Select PartID From Pta_BrandCar Where PartID = ") + num(partId);
    s.rsFind.openReadOnly(s.strSQL, s.shop());
    const bool linked = !s.rsFind.eof();
    s.rsFind.close();
    if (!linked)
        run(s, QStringLiteral("Insert Into Pta_BrandCar Values( %1, %2, 0, %3, '' )").arg(num(partId), b, brand));

    // Checked apart from the link above, since either row can exist without the other.
    s.strSQL = QStringLiteral("Select PartID From Pta_Model Where PartID = ") + num(partId);
    s.rsFind.openReadOnly(s.strSQL, s.shop());
    const bool marked = !s.rsFind.eof();
    s.rsFind.close();
    if (!marked)
        run(s, QStringLiteral("Insert Into Pta_Model Values( %1, 0 )").arg(num(partId)));
    return 0;
}

}  // namespace morvane
