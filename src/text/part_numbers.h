#pragma once
// Short part numbers, the full part number and the joined model text.

#include <QString>
#include <array>

namespace morvane {

// The short part number stored with new parts. Under the version tags whose
// short key is the folded number (see the version table) it is the folded
// number; otherwise the brand's rule decides, and a brand without a rule gives "".
// `ver` is trimmed here; `brand` is compared exactly as passed.
QString MakeShortPartNo(const QString& ver, const QString& brand, const QString& number);

// Rule of the brand "ISUZU": when the second character is "-", the nine
// characters after the first "-"; otherwise the first nine characters.
QString MakeShortPartNoIsuzu(const QString& number);

// Rule of the brands "VADUDA" and "UD": the first nine characters when the
// sixth (or, for a shorter number, the last) character is "-"; otherwise the
// number unchanged.
QString MakeShortPartNoVaduda(const QString& number);

// Kind & "-" & part number, or the part number alone when the kind is blank.
QString FullPartNo(const QString& kind, const QString& partNo);

// The twelve model fields of a list row (Model_1 .. Model_12).
using ModelFields = std::array<QString, 12>;

// Model_1 trimmed, then every further model that is not blank after ", ",
// cut to 30 characters.
QString JoinModels(const ModelFields& models);

}  // namespace morvane
