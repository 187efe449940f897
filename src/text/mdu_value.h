#pragma once
// Cleaning of price-list texts, find keys, folded part numbers, small number
// conversions, Thai sort keys and brand codes.
//
// A blank is U+0020 and nothing else: tabs, line breaks and no-break spaces
// are ordinary characters. Positions and lengths count UTF-16 code units.
// A "Null" value is a QVariant for which isNull() holds.

#include <QString>
#include <QVariant>

namespace morvane {

// The text without leading and trailing blanks (U+0020 only).
QString trimBlanks(const QString& text);

// True when the text is empty or made of blanks only.
bool isBlank(const QString& text);

// The first `length` code units of the text; one fewer when the cut would
// split a surrogate pair, so that no half character is ever left behind.
QString cutToLength(const QString& text, qsizetype length);

// Drops control characters (U+0000..U+0014, U+007F) and "*", turns "'" and ","
// into blanks, trims. A blank text gives "".
QString CleanText(const QString& text);

// The find key: CleanText without any blank, "/" or "-".
QString MakeFindKey(const QString& text);

// The folded part number: the text without any blank, "/" or "-".
QString StripSeparators(const QString& text);

// Same rule as StripSeparators; the name the short-key rule uses.
QString StripPartNoSeparators(const QString& text);

// The value's text without any blank. Throws InvalidUseOfNull for Null.
QString RemoveSpaces(const QVariant& value);

// Drops everything before the first digit, makes every run of blanks one blank
// and trims. Throws InvalidUseOfNull for Null.
QString TrimToFirstDigit(const QVariant& value);

// A field value cleaned as CleanText does, without one trailing "-" and then
// one trailing "."; Null or blank gives "".
QString CleanVarText(const QVariant& value);

// A number, or a text reading as one (blanks, optional sign, digits with at
// most one decimal point, blanks; ".5" and "5." are accepted), rounded half to
// even. Anything else gives 0. Throws OverflowError outside -32768..32767.
qint16 ConvertToInt(const QVariant& value);

// The name trimmed, with each leading Thai vowel (U+0E40..U+0E44) moved behind
// the character that follows it. "" for a value that is not text.
QString MakeThaiSortKey(const QVariant& value);

// The untrimmed name after one pass per leading vowel; "" for a value that is
// not text or is blank.
QString MakeThaiSortKeyRaw(const QVariant& value);

// The first character of the sort form of the trimmed name (both halves of a
// surrogate pair); "" for a blank name.
QString IndexLetter(const QString& name);

// A BrandID as a two-digit (Pad2) or three-digit (Pad3) code; "" when the
// number has no code (negative, or from 100 / 1000 on).
QString Pad2(qint32 n);
QString Pad3(qint32 n);

}  // namespace morvane
