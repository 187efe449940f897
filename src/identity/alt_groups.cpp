// Replacement-number groups: the readers of a part's stored partners and Fac
// links, and the saves that rewrite a group as every ordered pair of its members.

#include "identity/identity.h"

#include "identity/identity_internal.h"

#include <algorithm>
#include <exception>

namespace morvane {

using namespace identity_detail;

namespace {

// What a reader does when its statement fails. Called on their own the readers
// answer 0; a save that calls them must not take a failed read for "no rows",
// or it would rewrite the group without what it could not read.
enum class OnError { Answer0, Raise };

// Reads Rec_Count of a counting statement; 0 when missing, empty or failing.
qint32 countRows(RunState& s, const QString& sql, qint32 partId, OnError onError)
{
    try {
        s.strSQL = sql;
        s.rsFind.openReadOnly(s.strSQL, s.shop(), {partId});
        qint32 n = 0;
        if (!s.rsFind.eof()) {
            const db::Field f = s.rsFind.field(QStringLiteral("Rec_Count"));
            if (!f.isNull())
                n = f.asInt32();
        }
        s.rsFind.close();
        return n;
    } catch (const std::exception&) {
        closeQuietly(s.rsFind);
        if (onError == OnError::Raise)
            throw;
        return 0;
    }
}

// Opens rsFind on a statement: 1 and left open on the first row, or 0 and closed.
qint16 openRows(RunState& s, const QString& sql, qint32 partId, OnError onError)
{
    try {
        s.strSQL = sql;
        s.rsFind.openReadOnly(s.strSQL, s.shop(), {partId});
        if (s.rsFind.eof()) {
            s.rsFind.close();
            return 0;
        }
        return 1;
    } catch (const std::exception&) {
        closeQuietly(s.rsFind);
        if (onError == OnError::Raise)
            throw;
        return 0;
    }
}

QString altJoin(const QString& b)
{
    return QStringLiteral(" From AltG%1 Inner Join Pta%1 On AltG%1.AltID = Pta%1.PartID Where AltG%1.PartID = ?").arg(b);
}

QString altJoinP66P68(const QString& c)
{
    return QStringLiteral(" From Pta_AltG_%1 Inner Join Pta_%1 On Pta_AltG_%1.AltID = Pta_%1.PartID Where Pta_AltG_%1.PartID = ?")
        .arg(c);
}

QString facJoin(const QString& b)
{
    return QStringLiteral(" From FacD%1 Inner Join Fac On FacD%1.FacID = Fac.FacID Where PartID = ?").arg(b);
}

// Zeroes every repeat of a value above 0 within the first count slots; the first
// slot holding a value keeps it.
void dedupe(std::vector<qint32>& list, qint32 count)
{
    const qint32 n = std::min<qint32>(count, qint32(list.size()));
    for (qint32 i = 0; i < n; ++i) {
        if (list[i] <= 0)
            continue;
        for (qint32 j = 0; j < n; ++j) {
            if (j != i && list[j] > 0 && list[j] == list[i])
                list[j] = 0;
        }
    }
}

// The readers, with the choice of what a failing statement does.

// The brand code of the run into c; false (the reader answers 0) when there is
// none and the reader answers rather than raises.
bool brandCodeOf(RunState& s, OnError onError, QString& c)
{
    try {
        c = requireBrandCode(s);
    } catch (const std::exception&) {
        if (onError == OnError::Raise)
            throw;
        return false;
    }
    return true;
}

qint32 countAltMembers(RunState& s, qint32 brandId, qint32 partId, OnError onError)
{
    const QString b = num(brandId);
    return countRows(s, QStringLiteral("Select Count(Pta%1.PartID) As Rec_Count").arg(b) + altJoin(b), partId, onError);
}

qint32 countAltMembersP66P68(RunState& s, qint32 partId, OnError onError)
{
    QString c;
    if (!brandCodeOf(s, onError, c))
        return 0;
    return countRows(s, QStringLiteral("Select Count(Pta_%1.PartID) As Rec_Count").arg(c) + altJoinP66P68(c), partId, onError);
}

qint16 openAltMembers(RunState& s, qint32 brandId, qint32 partId, OnError onError)
{
    if (brandId == 0)
        return 0;
    const QString b = num(brandId);
    return openRows(s, QStringLiteral("Select Pta%1.PartID").arg(b) + altJoin(b), partId, onError);
}

qint16 openAltMembersP66P68(RunState& s, qint32 partId, OnError onError)
{
    QString c;
    if (!brandCodeOf(s, onError, c))
        return 0;
    return openRows(s, QStringLiteral("Select Pta_%1.PartID").arg(c) + altJoinP66P68(c), partId, onError);
}

qint32 countAltMembersByVersion(RunState& s, qint32 brandId, qint32 partId, OnError onError)
{
    return s.brandCodeScheme() ? countAltMembersP66P68(s, partId, onError) : countAltMembers(s, brandId, partId, onError);
}

qint16 openAltMembersByVersion(RunState& s, qint32 brandId, qint32 partId, OnError onError)
{
    return s.brandCodeScheme() ? openAltMembersP66P68(s, partId, onError) : openAltMembers(s, brandId, partId, onError);
}

qint32 countFacLinks(RunState& s, qint32 brandId, qint32 partId, OnError onError)
{
    return countRows(s, QStringLiteral("Select Count(Fac.FacID) As Rec_Count") + facJoin(num(brandId)), partId,
                     onError);
}

qint16 openFacLinks(RunState& s, qint32 brandId, qint32 partId, OnError onError)
{
    if (brandId == 0)
        return 0;
    return openRows(s, QStringLiteral("Select Fac.FacID") + facJoin(num(brandId)), partId, onError);
}

// Appends the stored partners of partId to list, in the order the database
// returns them.
void appendPartners(RunState& s, qint32 partId, std::vector<qint32>& list)
{
    if (openAltMembersByVersion(s, s.lngBrandID, partId, OnError::Raise) == 1)
        appendColumn(s.rsFind, QStringLiteral("PartID"), list);
}

// The members of a save: slot 0 the part, slots 1 to 5 the replacement IDs as
// passed, then the stored partners of the part and of each replacement ID, so
// that a replacement that already stands in a group brings its partners along
// instead of being torn out of that group. Repeats are zeroed.
void loadAltGroup(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5)
{
    s.arrAltGroup = {partId, r1, r2, r3, r4, r5};
    for (qint32 i = 0; i < 6; ++i) {
        const qint32 m = s.arrAltGroup[i];
        const auto before = s.arrAltGroup.begin() + i;
        if (m > 0 && std::find(s.arrAltGroup.begin(), before, m) == before)
            appendPartners(s, m, s.arrAltGroup);
    }
    s.lngAltGroupCount = qint32(s.arrAltGroup.size());
    s.arrAltGroup.push_back(0);
    DedupeAltGroup(s);
}

// The Fac links of every member, read before any row is deleted, each once: no
// member loses a link by the save.
void loadFacLinks(RunState& s)
{
    s.arrFacIDs.clear();
    for (qint32 i = 0; i < s.lngAltGroupCount; ++i) {
        const qint32 m = s.arrAltGroup[i];
        if (m > 0 && openFacLinks(s, s.lngBrandID, m, OnError::Raise) == 1)
            appendColumn(s.rsFind, QStringLiteral("FacID"), s.arrFacIDs);
    }
    s.lngFacCount = qint32(s.arrFacIDs.size());
    s.arrFacIDs.push_back(0);
    if (s.lngFacCount > 0)
        DedupeFacList(s);
}

// The statements that write a group table, built once for a save. lead is what
// comes before the member in a row ("0, " where the table has a leading column).
struct GroupTable {
    GroupTable(const QString& table, const QString& lead)
        : removeMember(QStringLiteral("Delete From %1 Where PartID = ?").arg(table)),
          pair(QStringLiteral("Insert Into %1 Values( %2?, ? )").arg(table, lead)),
          lone(QStringLiteral("Insert Into %1 Values( %2?, 0 )").arg(table, lead))
    {
    }
    const QString removeMember;
    const QString pair;
    const QString lone;
};

// Writes the rows of member slot i of arrAltGroup into a group table: one row
// naming each other member, or one lone row with partner 0.
void insertMemberPairs(RunState& s, const GroupTable& t, qint32 i)
{
    const std::vector<qint32>& g = s.arrAltGroup;
    bool paired = false;
    for (qint32 j = 0; j < s.lngAltGroupCount; ++j) {
        if (j == i || g[j] <= 0)
            continue;
        run(s, t.pair, {g[i], g[j]});
        paired = true;
    }
    if (!paired)
        run(s, t.lone, {g[i]});
}

}  // namespace

// Called on their own, the readers keep their answer of 0 on any error.
qint32 CountAltMembersByVersion(RunState& s, qint32 brandId, qint32 partId)
{
    return countAltMembersByVersion(s, brandId, partId, OnError::Answer0);
}

qint32 CountAltMembers(RunState& s, qint32 brandId, qint32 partId)
{
    return countAltMembers(s, brandId, partId, OnError::Answer0);
}

qint32 CountAltMembersP66P68(RunState& s, qint32 partId)
{
    return countAltMembersP66P68(s, partId, OnError::Answer0);
}

qint16 OpenAltMembersByVersion(RunState& s, qint32 brandId, qint32 partId)
{
    return openAltMembersByVersion(s, brandId, partId, OnError::Answer0);
}

qint16 OpenAltMembers(RunState& s, qint32 brandId, qint32 partId)
{
    return openAltMembers(s, brandId, partId, OnError::Answer0);
}

qint16 OpenAltMembersP66P68(RunState& s, qint32 partId)
{
    return openAltMembersP66P68(s, partId, OnError::Answer0);
}

qint32 CountFacLinks(RunState& s, qint32 brandId, qint32 partId)
{
    return countFacLinks(s, brandId, partId, OnError::Answer0);
}

qint16 OpenFacLinks(RunState& s, qint32 brandId, qint32 partId)
{
    return openFacLinks(s, brandId, partId, OnError::Answer0);
}

void DedupeAltGroup(RunState& s)
{
    dedupe(s.arrAltGroup, s.lngAltGroupCount);
}

void DedupeFacList(RunState& s)
{
    dedupe(s.arrFacIDs, s.lngFacCount);
}

qint16 SaveAltGroupByVersion(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5)
{
    if (s.brandCodeScheme())
        return SaveAltGroupP66P68(s, partId, r1, r2, r3, r4, r5);
    return SaveAltGroup(s, partId, r1, r2, r3, r4, r5);
}

qint16 SaveAltGroup(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5)
{
    const QString b = num(s.lngBrandID);
    loadAltGroup(s, partId, r1, r2, r3, r4, r5);
    loadFacLinks(s);

    const GroupTable groups(QStringLiteral("AltG") + b, QStringLiteral("0, "));
    const QString removeLinks = QStringLiteral("Delete From FacD%1 Where PartID = ?").arg(b);
    const QString addLink = QStringLiteral("Insert Into FacD%1 Values( 0, ?, ? )").arg(b);
    const std::vector<qint32>& g = s.arrAltGroup;
    for (qint32 i = 0; i < s.lngAltGroupCount; ++i) {
        const qint32 m = g[i];
        if (m <= 0)
            continue;
        run(s, groups.removeMember, {m});
        run(s, removeLinks, {m});
        insertMemberPairs(s, groups, i);
        for (qint32 k = 0; k < s.lngFacCount; ++k) {
            const qint32 f = s.arrFacIDs[k];
            if (f > 0)
                run(s, addLink, {m, f});
        }
    }
    return 0;
}

qint16 SaveAltGroupP66P68(RunState& s, qint32 partId, qint32 r1, qint32 r2, qint32 r3, qint32 r4, qint32 r5)
{
    const QString c = requireBrandCode(s);
    // Repeats are zeroed here too, so no part is paired with itself and no pair is written twice.
    loadAltGroup(s, partId, r1, r2, r3, r4, r5);

    const GroupTable groups(QStringLiteral("Pta_AltG_") + c, QString());
    const std::vector<qint32>& g = s.arrAltGroup;
    for (qint32 i = 0; i < s.lngAltGroupCount; ++i) {
        const qint32 m = g[i];
        if (m <= 0)
            continue;
        run(s, groups.removeMember, {m});
        insertMemberPairs(s, groups, i);
    }
    return 0;
}

}  // namespace morvane
