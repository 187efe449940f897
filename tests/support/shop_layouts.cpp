/*
 * Holds the column layouts of the shop tables as data, one set per version tag, and creates test
 * files from them. layoutOf picks the compact strings of a tag, and expand turns a string into
 * "Name Type" columns, from which the table descriptions, column names and 1-based positions are
 * taken. shopTables joins these with the descriptions from shop_fixture, and createShop creates
 * the tables and writes the first rows. Rows are written by position, so the order of the tokens
 * is what must stay right.
 */
#include "shop_layouts.h"

#include "shop_fixture.h"
#include "test_support.h"

#include <stdexcept>

namespace morvane::test::layouts {

namespace {

// A positional layout, one token per position, "code[:Name]" or "code*count";
// code: i Integer, n Long, t Text, c Currency, b Bit. Positions without a name
// become V<n>. Each layout follows the values of the new-part row of its version.

// First values shared by the first-generation rows and most later ones, up to the
// value behind Sale (values 1 to 20).
#define HEAD20 "i:UpRec n:PartID t:Kind t t:PartNO t t:lAtNO t t:EName t:IndTName t:TName " \
               "t:Description t:Model t t:Import t c:Price n c:Sale n "
// From the empty text behind the flags to the end: '', five 0, BrandID, 0, 0,
// FullPartNo, seven 0 (17 values).
#define TAIL17 "t n*5 n n*2 t n*7"

// The pieces join as adjacent string literals, so spaces count: HEAD20 ends with one, TAIL17 does
// not. BrandID has no name in the tail; here it is value 29 (20 + 2 flags + 7) and becomes V29.
// The flags are Long here and Bit in kV31, at the same positions.
const char* const kVer31Sql = HEAD20 "n n " TAIL17;         // 39
const char* const kV31 = HEAD20 "b b " TAIL17;              // 39
// The third Bit moves the tail on by one, so BrandID is V30 here.
const char* const kV33 = HEAD20 "b b b " TAIL17;            // 40
const char* const kV34 = HEAD20 "n n n n i " TAIL17;        // 42: three 0, 1, PriceDiffFlag
const char* const kV42 = HEAD20 "n n b b " TAIL17;          // 41
const char* const kV43 = HEAD20 "n n n b b " TAIL17;        // 42
// Model stays value 13, but Description moves from 12 to 14 and Price from 17 to 18, so HEAD20
// does not fit.
const char* const kV45 =                                    // 40: Model before Description
    "i:UpRec n:PartID t:Kind t t:PartNO t t:lAtNO t t:EName t:IndTName t:TName t t:Model t:Description "
    "t t:Import t c:Price n c:Sale n b b " TAIL17;
// The added value needs its leading space: without it the last token would read "n*7n", whose
// count toInt() turns into 0.
const char* const kV46 = HEAD20 "b b t " TAIL17 " n";       // 41: extra '' and the date key
// Three numbers follow each price instead of one, which puts Sale at 21 instead of 19.
const char* const kP43 =                                    // 43
    "i:UpRec n:PartID t:Kind t t:PartNO t t:lAtNO t t:EName t:IndTName t:TName t:Description t:Model "
    "t t:Import t c:Price n n n c:Sale n n n b b " TAIL17;
const char* const kP44 = HEAD20 "n n n b b " TAIL17;        // 42
// The texts replace the number behind each price, so Price and Sale keep their places 17 and 19.
const char* const kP46 =                                    // 42: price texts beside the prices
    "i:UpRec n:PartID t:Kind t t:PartNO t t:lAtNO t t:EName t:IndTName t:TName t:Description t:Model "
    "t t:Import t c:Price t:DisPrice c:Sale t:DisSale n n n b b " TAIL17;
// Has the positions of kP46; the last two flags are Long instead of Bit.
const char* const kP61 =                                    // 42: flags 1 and 0 as numbers
    "i:UpRec n:PartID t:Kind t t:PartNO t t:lAtNO t t:EName t:IndTName t:TName t:Description t:Model "
    "t t:Import t c:Price t:DisPrice c:Sale t:DisSale n n n n n " TAIL17;
const char* const kP52 =                                    // 38
    "i:UpRec n:PartID t:Kind t t:PartNO t t:lAtNO t:IndTName t:EFind t:EName t:TFind t:TName "
    "t:Description t:Model t t:Import c:Price n c:Sale n n t n*4 t n n n*2 t n*6";
// There is no IndTName here, so ptaPosition gives 0 for it. EFind and TFind come late, at 28 and
// 29.
const char* const kP45 =                                    // 47
    "i:UpRec n:PartID t:Kind t:FPartNO t:PartNO t t:lAtNO t t t:EName t t:TName t:Description t:Model "
    "t t:Import c:Price c:Price1 n n c:Sale c:Sale1 n*5 t:EFind t:TFind t t n*5 n n*2 t n*7";
// A second unnamed text behind PartNO puts lAtNO at 8 and moves the values after it one place on
// from kP46.
const char* const kP48 =                                    // 43
    "i:UpRec n:PartID t:Kind t:FPartNO t:PartNO t t t:lAtNO t t:EName t:IndTName t:TName t:Description "
    "t:Model t t:Import t c:Price t:DisPrice c:Sale t:DisSale n n n b b " TAIL17;
// UpRec is value 24 here, not value 1, so look its place up with ptaPosition instead of assuming
// it comes first.
const char* const kP49 =                                    // 27
    "n n:PartID t:Kind t:FPartNO t:PartNO t t t:lAtNO t t:EName t:IndTName t:TName t:Description "
    "t:Model t t:Import t c:Price t:DisPrice c:Sale t:DisSale t n i:UpRec n*3";
const char* const kP64 =                                    // 36
    "i:UpRec n n:PartID t:Kind t:FPartNO t:PartNO t t:lAtNO t t t:EFind t:EName t:TFind t:TName "
    "t:Description t:Model t t:Import c:Price n c:Sale n n t n*5 t t n*3 t t";
// Must agree with ptaRow66 in brand_code_rows.h: BrandID 6, PartID 11, PartNO 20, Price 31, date
// key 47.
const char* const kP66 =                                    // 47
    "n n*4 n:BrandID n*4 n:PartID i:UpRec n:ENameID n:TNameID n t t t t:FPartNO t:PartNO t:ChrEName "
    "t:FEName t:EName t:ChrTName t:FTName t:TName t:Description t t:Model t:Import c:Price t:DisPrice "
    "c:Sale t:DisSale t t n*5 t n*4 n";
// Must agree with ptaRow68: BrandID 10, PartID 14, PartNO 24, Price 37, date key 59.
const char* const kP68 =                                    // 59
    "n*6 n n*2 n:BrandID n*3 n:PartID i:UpRec n:ENameID n:TNameID n t t t t t:FPartNO t:PartNO "
    "t:ChrEName t:FEName t:EName t:ChrTName t:FTName t:TName t:Description t t t:Model t:Import n "
    "c:Price t:DisPrice n c:Sale t:DisSale n t t n t n t n*10 n";

// AltNO and ASale are named only in kAltP66 and kAltP68; for the other tags altPosition gives 0
// for them.
const char* const kAlt = "n:AltID t t c:APrice";                                 // 4
const char* const kAltP49 = "n:AltID n t t c:APrice c";                          // 6
const char* const kAltP66 = "n:AltID n n t t t:AltNO c:APrice c:ASale n n";      // 10
const char* const kAltP68 = "n:AltID n n n t t:AltNO t c:APrice c:ASale n n";    // 11
const char* const kBarCode = "n n t";                                            // 3

#undef HEAD20
#undef TAIL17

struct TagLayout {
    const char* tag;
    const char* pta;
    const char* alt;
};

// Several tags share a string: a change to kV31 also reaches V.32, V.41, V.51, V.61 and P.42, and
// one to kP46 reaches P.47001, P.62 and D.47. The order here is the order allTags returns.
const TagLayout kTags[] = {
    {"Ver 3.1 SQL", kVer31Sql, kAlt},
    {"V.31", kV31, kAlt},
    {"V.32", kV31, kAlt},
    {"V.33", kV33, kAlt},
    {"V.34", kV34, kAlt},
    {"V.41", kV31, kAlt},
    {"V.42", kV42, kAlt},
    {"V.43", kV43, kAlt},
    {"V.45", kV45, kAlt},
    {"V.46 (Bar)", kV46, kAlt},
    {"V.51", kV31, kAlt},
    {"V.61", kV31, kAlt},
    {"P.42", kV31, kAlt},
    {"P.43", kP43, kAlt},
    {"P.44 (Bar)", kP44, kAlt},
    {"P.45 (Bar)", kP45, kAlt},
    {"P.46 (Bar)", kP46, kAlt},
    {"P.47001 (Bar)", kP46, kAlt},
    {"P.48 (Bar)", kP48, kAlt},
    {"P.49 (Bar)", kP49, kAltP49},
    {"P.52", kP52, kAlt},
    {"P.61 (Bar)", kP61, kAlt},
    {"P.62 (Bar)", kP46, kAlt},
    {"P.64 (Bar)", kP64, kAlt},
    {"P.65 (Bar)", kP64, kAlt},
    {"P.66 (Bar)", kP66, kAltP66},
    {"P.68 (Bar)", kP68, kAltP68},
    {"D.47 (Bar)", kP46, kAlt},
};

const TagLayout& layoutOf(const QString& tag)
{
    // Blanks around the tag do not matter, but the rest must match exactly, "(Bar)" included. An
    // unlisted tag throws instead of falling back to some other layout.
    const QString t = tag.trimmed();
    for (const TagLayout& l : kTags)
        if (t == QLatin1String(l.tag))
            return l;
    throw std::invalid_argument(("no layout for version tag " + tag).toStdString());
}

QString typeName(QChar code)
{
    switch (code.unicode()) {
    case 'i': return QStringLiteral("Integer");
    case 'n': return QStringLiteral("Long");
    case 't': return QStringLiteral("Text(255)");
    case 'c': return QStringLiteral("Currency");
    case 'b': return QStringLiteral("Bit");
    default: throw std::invalid_argument("bad layout code");
    }
}

// "Name Type" per position.
QStringList expand(const char* layout)
{
    // "t:Kind" gives "Kind Text(255)", and "n*5" met after 23 columns gives V24 to V28 as Long.
    // Since the number comes from out.size(), an unnamed column is called after its own 1-based
    // position, and these names cannot repeat within a table.
    QStringList out;
    const QStringList tokens = QString::fromLatin1(layout).split(u' ', Qt::SkipEmptyParts);
    for (const QString& tok : tokens) {
        const QChar code = tok.at(0);
        QString name;
        int count = 1;
        if (tok.size() > 1 && tok.at(1) == u':')
            name = tok.mid(2);
        else if (tok.size() > 1 && tok.at(1) == u'*')
            count = tok.mid(2).toInt();
        for (int k = 0; k < count; ++k) {
            const QString n = name.isEmpty() ? QStringLiteral("V%1").arg(out.size() + 1) : name;
            out << n + u' ' + typeName(code);
        }
    }
    return out;
}

QStringList namesOf(const QStringList& columns)
{
    QStringList out;
    // Keeps the text before the first space, so a column name must not contain one.
    for (const QString& c : columns)
        out << c.section(u' ', 0, 0);
    return out;
}

// Turns the shared fixture's "Name(c1 T, c2 T)" into a layout.
TableLayout fromDescription(const QString& desc)
{
    // The first "(" and the last ")" bound the column list, so a type such as Text(50) keeps its
    // brackets. The list is split at commas, so a type with a comma inside would be cut in two.
    const int open = desc.indexOf(u'(');
    TableLayout t{desc.left(open), {}};
    const QString inner = desc.mid(open + 1, desc.lastIndexOf(u')') - open - 1);
    for (const QString& c : inner.split(u','))
        t.columns << c.trimmed();
    return t;
}

QString num(qint32 v)
{
    return QString::number(v);
}

// Tables of one brand whose rows the update and addition write.
void addBrandTables(QList<TableLayout>& out, const QString& tag, qint32 brandId)
{
    const TagLayout& l = layoutOf(tag);
    // Under "P.66 (Bar)" brand 100 has no code. Without this return its tables would be named just
    // "Pta_" and "Pta_Alt_".
    if (isBrandCodeTag(tag) && brandCode(tag, brandId).isEmpty())
        return;
    out << TableLayout{ptaName(tag, brandId), expand(l.pta)};
    out << TableLayout{altName(tag, brandId), expand(l.alt)};
    if (isBrandCodeTag(tag)) {
        out << fromDescription(shop::ptaAltGTable(brandCode(tag, brandId)));
    } else {
        out << fromDescription(shop::altGTable(brandId));
        out << fromDescription(shop::facDTable(brandId));
    }
}

}  // namespace

QString TableLayout::description() const
{
    return name + u'(' + columns.join(QStringLiteral(", ")) + u')';
}

QStringList allTags()
{
    QStringList out;
    for (const TagLayout& l : kTags)
        out << QString::fromLatin1(l.tag);
    return out;
}

// Chooses between the two table naming schemes. Any other tag counts as the brand-ID scheme, even
// an unknown one, which is caught later in layoutOf.
bool isBrandCodeTag(const QString& tag)
{
    const QString t = tag.trimmed();
    return t == QLatin1String("P.66 (Bar)") || t == QLatin1String("P.68 (Bar)");
}

QString brandCode(const QString& tag, qint32 brandId)
{
    if (!isBrandCodeTag(tag))
        return QString();
    // Brand 7 becomes "07" under "P.66 (Bar)" and "007" under "P.68 (Bar)"; brand 100 has no code
    // under the first and "100" under the second.
    const int digits = tag.trimmed() == QLatin1String("P.66 (Bar)") ? 2 : 3;
    if (brandId < 0 || brandId >= (digits == 2 ? 100 : 1000))
        return QString();  // no code: the brand has no tables
    return QStringLiteral("%1").arg(brandId, digits, 10, QLatin1Char('0'));
}

QString ptaName(const QString& tag, qint32 brandId)
{
    return isBrandCodeTag(tag) ? QStringLiteral("Pta_") + brandCode(tag, brandId) : QStringLiteral("Pta") + num(brandId);
}

QString altName(const QString& tag, qint32 brandId)
{
    return isBrandCodeTag(tag) ? QStringLiteral("Pta_Alt_") + brandCode(tag, brandId)
                               : QStringLiteral("Alt") + num(brandId);
}

QStringList ptaColumns(const QString& tag)
{
    return namesOf(expand(layoutOf(tag).pta));
}

QStringList altColumns(const QString& tag)
{
    return namesOf(expand(layoutOf(tag).alt));
}

int ptaPosition(const QString& tag, const QString& column)
{
    // indexOf gives -1 for a missing column, so 0 means "not in this version". PartNO is 5 under
    // "V.31" and 20 under "P.66 (Bar)".
    return ptaColumns(tag).indexOf(column) + 1;
}

int altPosition(const QString& tag, const QString& column)
{
    return altColumns(tag).indexOf(column) + 1;
}

TableLayout stagingTable()
{
    // AltNO_k comes before AKind_k here, the reverse of listRowTable, and PartNew and FPartNew are
    // absent. A row made for one of the two tables therefore does not fit the other by position.
    TableLayout t{QStringLiteral("PriceList"),
                  {QStringLiteral("BrandID Long"), QStringLiteral("PartNO Text(40)"), QStringLiteral("Kind Text(1)")}};
    for (int k = 1; k <= 5; ++k)
        t.columns << QStringLiteral("AltNO_%1 Text(40)").arg(k) << QStringLiteral("AKind_%1 Text(1)").arg(k);
    t.columns << QStringLiteral("EName Text(40)") << QStringLiteral("TName Text(60)");
    for (int k = 1; k <= 12; ++k)
        t.columns << QStringLiteral("Model_%1 Text(30)").arg(k);
    t.columns << QStringLiteral("Description Text(60)") << QStringLiteral("Import Text(20)")
              << QStringLiteral("Price Currency") << QStringLiteral("DisPrice Text(30)")
              << QStringLiteral("Sale Currency") << QStringLiteral("DisSale Text(30)");
    return t;
}

QList<TableLayout> shopTables(const QString& tag, qint32 brandId, const QList<qint32>& otherBrands)
{
    QList<TableLayout> out;
    out << fromDescription(shop::systemTable()) << fromDescription(shop::lastIdTable()) << stagingTable();
    const bool code = isBrandCodeTag(tag);
    if (code) {
        TableLayout brands = fromDescription(shop::ptaBrandIdTable());
        out << brands;
    } else {
        out << fromDescription(shop::brandTable());
    }
    addBrandTables(out, tag, brandId);
    // otherBrands must not contain brandId or a number twice, or the same table names would be
    // listed again.
    for (qint32 other : otherBrands)
        addBrandTables(out, tag, other);

    if (code) {
        out << fromDescription(shop::ptaAltGXTable()) << fromDescription(shop::ptaModelIdTable())
            << fromDescription(shop::ptaBrandCarTable()) << fromDescription(shop::ptaModelTable());
        out << TableLayout{QStringLiteral("Pta_Doc"),
                           {QStringLiteral("PartID Long"), QStringLiteral("EName Text(255)"),
                            QStringLiteral("TName Text(255)"), QStringLiteral("Model Text(255)"),
                            QStringLiteral("PartNO Text(255)")}};
        out << TableLayout{QStringLiteral("DetailSaleRem"),
                           {QStringLiteral("PartID Long"), QStringLiteral("Discount Double"),
                            QStringLiteral("Price Double")}};
        // kBarCode has no names, so the columns are V1 and V2 as Long and V3 as Text(255).
        if (tag.trimmed() == QLatin1String("P.68 (Bar)"))
            out << TableLayout{QStringLiteral("Pta_BarCode"), expand(kBarCode)};
    } else {
        out << fromDescription(shop::facTable()) << fromDescription(shop::altGXTable());
        // Column texts shared by the four tables below. Mind the order: SPG begins with BrandID,
        // the others with PartID.
        const QString names = QStringLiteral("EName Text(255)");
        const QString thai = QStringLiteral("TName Text(255)");
        const QString model = QStringLiteral("Model Text(255)");
        const QString part = QStringLiteral("PartID Long");
        const QString brand = QStringLiteral("BrandID Long");
        out << TableLayout{QStringLiteral("MovementStock"), {part, brand, names, thai, model}};
        out << TableLayout{QStringLiteral("SPG"), {brand, part, names, thai, model, QStringLiteral("Price Currency")}};
        out << TableLayout{QStringLiteral("Price"), {part, brand, thai, model}};
        out << TableLayout{QStringLiteral("Sale"), {part, brand, thai, model}};
    }
    return out;
}

void createShop(const QString& path, const QString& tag, qint32 brandId, const QList<qint32>& otherBrands)
{
    // The tables must exist before rows go in. System gets the tag as given, and the brand table
    // one row per brand, such as 8 and "BRAND8", even for a brand without a code. The part tables
    // and LastID stay empty.
    QStringList descriptions;
    for (const TableLayout& t : shopTables(tag, brandId, otherBrands))
        descriptions << t.description();
    createTables(path, descriptions);
    insertRows(path, QStringLiteral("System"), {{tag}});
    const QString brands = isBrandCodeTag(tag) ? QStringLiteral("Pta_BrandID") : QStringLiteral("Brand");
    Rows rows{{brandId, QStringLiteral("VADUDA")}};
    for (qint32 other : otherBrands)
        rows << Row{other, QStringLiteral("BRAND") + num(other)};
    insertRows(path, brands, rows);
}

QStringList listRowColumns()
{
    // The table name passed here has no effect on the result, since namesOf reads just the
    // columns.
    return namesOf(listRowTable(QStringLiteral("PriceListAll")).columns);
}

TableLayout listRowTable(const QString& name)
{
    // Gives 34 columns, with EName at 15, Price at 31 and Sale at 33. listRow in price_list_rows.h
    // fills its rows in this order through listRowColumns, so a column added here reaches those
    // rows too.
    const QString text = QStringLiteral(" Text(255)");
    TableLayout t{name, {}};
    for (const char* c : {"Kind", "PartNO", "PartNew", "FPartNew"})
        t.columns << QLatin1String(c) + text;
    for (int k = 1; k <= 5; ++k)
        t.columns << QStringLiteral("AKind_%1").arg(k) + text << QStringLiteral("AltNO_%1").arg(k) + text;
    t.columns << QStringLiteral("EName") + text << QStringLiteral("TName") + text;
    for (int k = 1; k <= 12; ++k)
        t.columns << QStringLiteral("Model_%1").arg(k) + text;
    t.columns << QStringLiteral("Description") + text << QStringLiteral("Import") + text
              << QStringLiteral("Price Currency") << QStringLiteral("DisPrice") + text
              << QStringLiteral("Sale Currency") << QStringLiteral("DisSale") + text;
    return t;
}

void createPriceList(const QString& path, const QList<int>& chunks)
{
    QStringList descriptions{QStringLiteral("PriceList_Count(Count Integer)")};
    QList<int> made;
    for (int n : chunks) {
        if (made.contains(n))  // a number listed twice names one table
            continue;
        made << n;
        descriptions << listRowTable(QStringLiteral("PriceList_") + QString::number(n)).description();
    }
    descriptions << listRowTable(QStringLiteral("PriceListAll")).description();
    createTables(path, descriptions);
    // The count list keeps order and repeats: chunks {1, 1, 2} make two chunk tables but three
    // rows.
    Rows rows;
    for (int n : chunks)
        rows << Row{n};
    insertRows(path, QStringLiteral("PriceList_Count"), rows);
}

}  // namespace morvane::test::layouts
