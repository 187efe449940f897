// Readers of the brand's staged rows in PriceList.

#include "addition/addition.h"
#include "addition/layout.h"
#include "core/staging.h"

namespace morvane {

namespace {

QString brandFilter(const RunState& s, const QString& column = QStringLiteral("BrandID"))
{
    return QStringLiteral(" From PriceList Where ") + column + QStringLiteral(" = ") + QString::number(s.lngBrandID);
}

// Closes rsData however the reader leaves.
struct CloseOnExit {
    db::Recordset& rs;
    bool armed = true;
    ~CloseOnExit()
    {
        if (armed)
            rs.close();
    }
};

}  // namespace

qint32 CountStagedParts(RunState& s)
{
    // The walk that counts starts at the brand's first staged row.
    s.stagedWalkFrom = QVariant();
    s.strSQL = QStringLiteral("Select Count(PartNO) As Rec_Count") + brandFilter(s);
    CloseOnExit guard{s.rsData};
    s.rsData.openReadOnly(s.strSQL, s.shop());
    if (s.rsData.eof())
        return 0;
    const db::Field count = s.rsData.field(QStringLiteral("Rec_Count"));
    return count.isNull() ? 0 : count.asInt32();
}

// The walk takes the brand's staged rows in PartNO order and removes each one it
// takes, so the next one stands at the PartNO taken last or after it. Starting
// the PartNO index there, the walk steps over the other brands' rows below it
// once, not again for every row it takes. When nothing is left from there on,
// the brand's whole table is asked once more, so that the walk ends only when the
// brand has no staged row left at all.
qint16 OpenStagedParts(RunState& s)
{
    const QString select =
        QStringLiteral("Select Kind, PartNO, AKind_1, AltNO_1, AKind_2, AltNO_2, AKind_3, AltNO_3, AKind_4, AltNO_4, "
                       "AKind_5, AltNO_5, EName, TName, Model_1, Model_2, Model_3, Model_4, Model_5, Model_6, Model_7, "
                       "Model_8, Model_9, Model_10, Model_11, Model_12, Description, Import, Price, DisPrice, Sale, "
                       "DisSale") +
        brandFilter(s, StagingFilterColumn(s, "BrandID"));
    const QString order = QStringLiteral(" Order By PartNO");
    CloseOnExit guard{s.rsData};
    const bool fromLast = s.stagedWalkFrom.isValid();
    if (fromLast) {
        s.strSQL = select + QStringLiteral(" And PartNO >= ?") + order;
        s.rsData.openReadOnly(s.strSQL, s.shop(), {s.stagedWalkFrom});
    }
    if (!fromLast || s.rsData.eof()) {
        s.strSQL = select + order;
        s.rsData.openReadOnly(s.strSQL, s.shop());
    }
    if (s.rsData.eof()) {
        s.stagedWalkFrom = QVariant();
        return 0;
    }
    const db::Field partNo = s.rsData.field(QStringLiteral("PartNO"));
    s.stagedWalkFrom = partNo.isNull() ? QVariant() : partNo.value();
    guard.armed = false;  // the caller reads the row and closes rsData
    return 1;
}

}  // namespace morvane
