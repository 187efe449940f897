// Named ID counters of table LastID.

#include "identity/identity.h"

#include "identity/identity_internal.h"
#include "text/errors.h"

#include <exception>
#include <limits>

namespace morvane {

using identity_detail::closeQuietly;

namespace {

// The stored value plus one; a value at the top of the range cannot grow.
qint32 nextAfter(const db::Field& lastId)
{
    const qint32 last = lastId.asWholeInt32();
    if (last == std::numeric_limits<qint32>::max())
        throw OverflowError();
    return last + 1;
}

// Opens the counter's row in rsFind and lets `step` give the next ID; any error
// closes rsFind and answers 0.
template <class Step>
qint32 withCounter(RunState& s, const QString& name, const Step& step)
{
    try {
        s.strSQL = QStringLiteral("Select NameID, LastID From LastID Where NameID = ?");
        s.rsFind.open(s.strSQL, s.shop(), {name});
        return step();
    } catch (const std::exception&) {
        closeQuietly(s.rsFind);
        return 0;
    }
}

}  // namespace

qint32 GetNextID(RunState& s, const QString& name)
{
    return s.inputs.optAccess ? GetNextIDAccess(s, name) : GetNextIDSql(s, name);
}

qint32 GetNextIDSql(RunState& s, const QString& name)
{
    return withCounter(s, name, [&] {
        if (s.rsFind.eof()) {
            s.rsFind.close();
            s.strSQL = QStringLiteral("Insert Into LastID Values( ?, 1 )");
            s.shop().execute(s.strSQL, {name});
            return qint32(1);
        }
        const qint32 id = nextAfter(s.rsFind.field(QStringLiteral("LastID")));
        s.rsFind.close();
        s.strSQL = QStringLiteral("Update LastID Set LastID = ? Where NameID = ?");
        s.shop().execute(s.strSQL, {id, name});
        return id;
    });
}

qint32 GetNextIDAccess(RunState& s, const QString& name)
{
    return withCounter(s, name, [&] {
        qint32 id;
        if (s.rsFind.eof()) {
            s.rsFind.addNew();
            s.rsFind.setField(QStringLiteral("NameID"), name);
            s.rsFind.setField(QStringLiteral("LastID"), qint32(1));
            s.rsFind.update();
            id = 1;
        } else {
            id = nextAfter(s.rsFind.field(QStringLiteral("LastID")));
            s.rsFind.setField(QStringLiteral("LastID"), id);
            s.rsFind.update();
        }
        s.rsFind.close();
        return id;
    });
}

}  // namespace morvane
