#pragma once
// Row layouts of the addition step, and the one procedure that adds staged rows
// in a layout.
//
// A layout says, value by value in column order, what the insert of each row of a
// new number carries, which look-ups find stored numbers, and a few switches. The
// procedure (AddNewParts, addition_procedure.cpp) is the same for every layout:
// renew the connection, walk the brand's staged rows, one transaction per row
// (look-ups, counter steps, the layout's rows, the group, the staged-row delete).
//
// How to add layouts:
//  1. Write a file of your own (e.g. src/addition/folded_layouts.cpp) with a
//     function that answers its layouts, each with the routine it serves:
//         std::vector<RoutineLayout> foldedNumberLayouts();
//     and declare it below, next to firstGenerationLayouts().
//  2. Add that function to the list in layout_registry.cpp (one line).
//  3. Where a layout needs a value that no Source names yet, add the Source here
//     and compute it in appendValue() of addition_procedure.cpp. A look-up family of its
//     own (keys, look-up statements, name IDs) is a new LookupFamily, switched on
//     in addition_procedure.cpp.
// A routine without a layout adds nothing: its staged rows stay staged.

#include "core/run_state.h"
#include "text/errors.h"
#include "text/version_tags.h"

#include <QString>
#include <vector>

namespace morvane::addition {

// Where one value of a row comes from. "The number" is the one that gets the row:
// the staged part number (Kind, PartNO), or replacement number k (AKind_k, AltNO_k).
enum class Source {
    // Constants
    Zero,           // 0
    One,            // 1
    Empty,          // ''
    True,           // the bare word True (see BoolWords)
    False,          // the bare word False
    Number,         // Value::number, as plain decimal text
    Text,           // Value::text, as a quoted literal

    // The number that gets the row
    PartId,         // its PartID (new, or found for the main part in the lone group row)
    Kind,           // its kind, trimmed
    PartNo,         // its number, trimmed
    ShortPartNo,    // MakeShortPartNo(strVer, strBrandName, number)
    FoldedPartNo,   // StripSeparators(number)
    FullPartNo,     // kind & "-" & number, or the number alone for a blank kind
    LaterReplacement,  // 1 in the rows of replacement numbers 2 to 5, else 0

    // The staged row in hand (the same in every row it gives)
    AltKind1,       // staged AKind_1, trimmed
    AltNo1,         // staged AltNO_1, trimmed
    EName,          // staged EName, trimmed
    DisplayName,    // staged TName, trimmed; the trimmed EName when that is blank
    ThaiSortKey,    // MakeThaiSortKey(DisplayName)
    ModelText,      // JoinModels(Model_1 .. Model_12)
    Description,    // trimmed
    Import,         // trimmed
    Price,          // currency, plain decimal text
    Sale,           // currency, plain decimal text
    DisPrice,       // staged text, trimmed
    DisSale,        // staged text, trimmed
    EFindText,      // trimmed EName & "  " & ModelText, trimmed as a whole
    TFindText,      // the same from DisplayName
    PriceDiffFlag,  // 1 when Price and Sale differ, else 0

    // The brand-code family (LookupFamily::BrandCode): names and models cleaned
    // with CleanText; the name IDs are the turn's, worked out at its first new PartID
    Key,            // the number's key: PartKey, or replacement key k
    FindKey,        // MakeFindKey(Key), the FPartNO the number is found by
    CleanEName,     // CleanText(EName)
    CleanTName,     // CleanText(TName); CleanEName when that is blank
    ENameId,        // the turn's ENameID (0 for a blank name)
    TNameId,        // the turn's TNameID
    EIndexLetter,   // IndexLetter(CleanEName), or ''
    TIndexLetter,   // IndexLetter(CleanTName), or ''
    ENameFindKey,   // MakeFindKey(CleanEName)
    TNameFindKey,   // MakeFindKey(CleanTName)
    ShownModel,     // CleanText(Model_1), cut to 30 characters

    // The call
    BrandId,        // lngBrandID
    BrandName,      // strBrandName, quoted
    DateKey,        // today's BuddhistDateKey (RunState::clock), taken once per call
};

// One value of a row: a Source, with its constant for Number and Text.
struct Value {
    constexpr Value(Source s) : source(s) {}  // NOLINT: rows are written as lists of Sources
    Source source;
    qint32 number = 0;
    const char16_t* text = nullptr;
};
constexpr Value number(qint32 n)
{
    Value v(Source::Number);
    v.number = n;
    return v;
}
constexpr Value text(const char16_t* t)
{
    Value v(Source::Text);
    v.text = t;
    return v;
}

// The table a row goes into; names are made from the BrandID or the BrandCode.
enum class Table {
    Pta,           // Pta<BrandID>
    Alt,           // Alt<BrandID>
    AltG,          // AltG<BrandID>
    PtaCode,       // Pta_<BrandCode>
    PtaAltCode,    // Pta_Alt_<BrandCode>
    PtaAltGCode,   // Pta_AltG_<BrandCode>
    PtaBarCode,    // Pta_BarCode
};

// One positional insert: "Insert Into <table> Values( <values> )".
struct Row {
    Table table;
    std::vector<Value> values;
};

// How stored numbers are found.
enum class LookupFamily {
    // Pta<B> by Kind and PartNO (PartNO alone for a blank kind), the part and
    // every replacement number alike.
    KindAndNumber,
    // Pta<B> by Kind and FPartNO = StripSeparators(number) (FPartNO alone for a
    // blank kind); replacement numbers by FPartNO alone. A number that folds to
    // the empty text names no part: a replacement number is skipped, and a staged
    // row whose own number folds so is removed without adding anything.
    FoldedNumber,
    // Pta_<C> by FPartNO = MakeFindKey(key), the key being the cleaned number and
    // kind (see Layout::keepSeparatorsBrand); new PartIDs from the counter "PartID"
    // of all brands, and name IDs from "ENameID" / "TNameID" for the turn's names.
    // A replacement number is taken up when its number folds to a non-empty text and
    // its key differs from the part's; a staged row whose own number folds to
    // nothing is removed without adding anything.
    BrandCode,
};

// How the bare words True and False are written.
enum class BoolWords {
    // As the words on a shop file, as 1 and 0 on the SQL Server option, which
    // has no such literals.
    NumbersOnServer,
    // As the words, whatever the shop database.
    AsWritten,
};

struct Layout {
    LookupFamily lookup = LookupFamily::KindAndNumber;
    BoolWords boolWords = BoolWords::NumbersOnServer;
    // The rows of a new main part, in the order they are written.
    std::vector<Row> partRows;
    // The rows of each new replacement number (k = 1 to 5), in order.
    std::vector<Row> replacementRows;
    // The group row of a staged row without any replacement ID; PartId is the
    // main part's (possibly 0).
    Row loneGroupRow;
    // Brand-code family: every number that got its rows is linked to the staged
    // row's models.
    bool linkModels = false;
    // Brand-code family: the brand (strBrandName, exact) whose keys are the cleaned
    // number and kind with their blanks, "/" and "-"; nullptr for none.
    const char16_t* keepSeparatorsBrand = nullptr;
};

struct RoutineLayout {
    AdditionRoutine routine;
    Layout layout;
};

// A staged row that cannot be added as it stands; the row's transaction is left
// open for the transfer's handler to roll back.
struct AdditionError : Error {
    using Error::Error;
};

// The layouts of each generation; layout_registry.cpp lists these functions.
std::vector<RoutineLayout> firstGenerationLayouts();
std::vector<RoutineLayout> kindAndNumberLayouts();
std::vector<RoutineLayout> foldedNumberLayouts();
std::vector<RoutineLayout> brandCodeLayouts();

// The layout of a routine, or nullptr while it has none.
const Layout* layoutFor(AdditionRoutine routine);

// The addition procedure: turns the brand's staged rows into new parts in the
// layout, one transaction per staged row. chunkNo is shown in the progress line.
// Renews cnADO2 on entry and leaves it open, with rsData and rsFind closed.
// Errors travel to the caller with the row's transaction open (the transfer's
// handler rolls it back); a number that must be added but gets no ID from its
// counter, and a staged-row delete that removes nothing, are such errors.
void AddNewParts(RunState& s, const Layout& layout, qint16 chunkNo);

// The decimal name of a table of this run ("Pta7", "Pta_Alt_007", "Pta_BarCode").
QString tableName(const RunState& s, Table table);

}  // namespace morvane::addition
