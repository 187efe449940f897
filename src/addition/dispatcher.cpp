// The addition step of one pass: the routine of the version tag, then the brand's
// placeholder rows renewed.

#include "addition/addition.h"
#include "addition/layout.h"

namespace morvane {

namespace {

// The placeholder row of Alt<B>: six values where that table has six columns.
QString placeholderValues(AdditionRoutine routine)
{
    return routine == AdditionRoutine::P49 ? QStringLiteral("0, 0, '', '', 0, 0") : QStringLiteral("0, '', '', 0");
}

}  // namespace

qint16 AddNewPartsByVersion(RunState& s, qint16 chunkNo)
{
    const VersionTraits* version = s.version();
    if (version) {
        if (const addition::Layout* layout = addition::layoutFor(version->addition))
            addition::AddNewParts(s, *layout, chunkNo);
    }
    if (s.brandCodeScheme())
        return 0;

    const QString b = QString::number(s.lngBrandID);
    s.strSQL = QStringLiteral("Delete From AltG") + b + QStringLiteral(" Where PartID = 0");
    s.shop().execute(s.strSQL);
    s.strSQL = QStringLiteral("Delete From Alt") + b + QStringLiteral(" Where AltID = 0");
    s.shop().execute(s.strSQL);
    const AdditionRoutine routine = version ? version->addition : AdditionRoutine::V31;
    s.strSQL = QStringLiteral("Insert Into Alt") + b + QStringLiteral(" Values( ") + placeholderValues(routine) +
               QStringLiteral(" )");
    s.shop().execute(s.strSQL);
    return 0;
}

}  // namespace morvane
