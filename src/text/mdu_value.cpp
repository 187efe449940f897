/*
 * Turns raw price-list texts and field values into cleaned texts, lookup keys, 16-bit numbers and
 * Thai sort forms. The functions share no state and leave their arguments unchanged, so calls need
 * no order. Cleaning runs applyCleanRules before trimBlanks, find keys add removeSeparators on
 * top, and both sort forms rest on moveBehindNext. Input without a usable value mostly gives "" or
 * 0, while InvalidUseOfNull and OverflowError pass to the caller.
 */
#include "text/mdu_value.h"

#include "text/errors.h"

#include <cmath>
#include <limits>

namespace morvane {

namespace {

constexpr char16_t kBlank = u' ';

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The bound is decimal 20 (U+0014). Tabs and line breaks fall below it, so cleaning joins the
// words around them instead of leaving a blank.
bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u <= 20 || u == 127;
}

bool isLeadingVowel(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x0E40 && u <= 0x0E44;
}

// Control characters and "*" go; "'" and "," become blanks.
QString applyCleanRules(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isControl(c) || c == u'*')
            continue;
        out += (c == u'\'' || c == u',') ? QChar(kBlank) : c;
    }
    return out;
}

QString removeSeparators(QString text) {
    text.remove(QChar(kBlank));
    text.remove(QChar(u'/'));
    text.remove(QChar(u'-'));
    return text;
}

// Moves the character at i behind the character that follows it; a following
// surrogate pair moves as one character. Returns the position after the moved
// character, where the scan goes on.
qsizetype moveBehindNext(QString& text, qsizetype i) {
    // Callers keep i below the last index, so text[i + 1] exists; only the pair test needs a bound
    // of its own.
    const QChar moved = text[i];
    const bool pair = i + 2 < text.size() && text[i + 1].isHighSurrogate()
                      && text[i + 2].isLowSurrogate();
    if (pair) {
        text[i] = text[i + 1];
        text[i + 1] = text[i + 2];
        text[i + 2] = moved;
        return i + 3;
    }
    text[i] = text[i + 1];
    text[i + 1] = moved;
    return i + 2;
}

bool isTextValue(const QVariant& value) {
    return !value.isNull() && value.typeId() == QMetaType::QString;
}

// Expects a value already rounded, as the cast would cut off a fraction. The range test comes
// first because casting an out-of-range floating value is undefined.
qint16 checkedInt16(long double rounded) {
    if (rounded < std::numeric_limits<qint16>::min()
        || rounded > std::numeric_limits<qint16>::max())
        throw OverflowError();
    return static_cast<qint16>(rounded);
}

qint16 roundHalfEven(double x) {
    // NaN compares false with both limits and would slip through checkedInt16, so it is stopped
    // here.
    if (!std::isfinite(x))
        throw OverflowError();
    const double below = std::floor(x);
    const double diff = x - below;
    double r = below;
    // On an exact half the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 has below = -3,
    // which is odd, so it gives -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(below, 2.0) != 0.0))
        r = below + 1.0;
    return checkedInt16(r);
}

// Reads "  -12.5  " exactly, digit by digit, so long texts cannot lose
// precision. Returns false when the text is not of the accepted form.
bool parseNumberText(const QString& text, qint16& result) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == kBlank)
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    QString whole, fraction;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c))
            (point ? fraction : whole) += c;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    while (i < n && text[i] == kBlank)
        ++i;
    // The scan must have used up the whole text and found a digit: "12a", "1.2.3", "-" and "." are
    // all refused.
    if (i != n || (whole.isEmpty() && fraction.isEmpty()))
        return false;

    qsizetype first = 0;
    while (first < whole.size() && whole[first] == u'0')
        ++first;
    // Leading zeros go before the digits are counted, so "0000012" is still 12. More than five
    // digits left cannot fit 16 bits, and throwing here keeps toInt within its range.
    whole = whole.mid(first);
    if (whole.size() > 5)
        throw OverflowError();
    qint32 magnitude = whole.isEmpty() ? 0 : whole.toInt();

    if (!fraction.isEmpty()) {
        const QChar lead = fraction[0];
        bool up = lead > u'5';
        if (lead == u'5') {
            bool beyondHalf = false;
            for (qsizetype k = 1; k < fraction.size(); ++k)
                beyondHalf = beyondHalf || fraction[k] != u'0';
            // Any non-zero digit after the 5 puts the value past the half: "2.5" gives 2, "2.5001"
            // gives 3, "3.5" gives 4. Working on the magnitude is enough because half-to-even is
            // symmetric around zero.
            up = beyondHalf || (magnitude % 2 != 0);
        }
        if (up)
            ++magnitude;
    }
    // The sign is applied before the range test, so "-32768" is accepted while "32768" and
    // "32767.5" (rounded up to 32768) throw.
    result = checkedInt16(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == kBlank)
        ++begin;
    while (end > begin && text[end - 1] == kBlank)
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c != kBlank)
            return false;
    return true;
}

QString cutToLength(const QString& text, qsizetype length) {
    if (length <= 0)
        return QString();
    if (text.size() <= length)
        return text;
    // The text is longer than length here, so text[length] can be read. A cut of 1 inside a
    // leading pair gives "".
    if (text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
        --length;
    return text.left(length);
}

QString CleanText(const QString& text) {
    if (isBlank(text))
        return QString();
    // Trimming comes last because the rules can create blanks at the ends: ",A*1'" becomes " A1 "
    // and then "A1".
    return trimBlanks(applyCleanRules(text));
}

QString MakeFindKey(const QString& text) {
    if (isBlank(text))
        return QString();
    return removeSeparators(trimBlanks(CleanText(text)));
}

// Skips the clean rules, unlike MakeFindKey, so "*", "'" and "," stay: "12-3*" gives "123*".
QString StripSeparators(const QString& text) { return removeSeparators(trimBlanks(text)); }

QString StripPartNoSeparators(const QString& text) { return StripSeparators(text); }

QString RemoveSpaces(const QVariant& value) {
    if (value.isNull())
        throw InvalidUseOfNull();
    QString text = value.toString();
    text.remove(QChar(kBlank));
    return text;
}

QString TrimToFirstDigit(const QVariant& value) {
    if (value.isNull())
        throw InvalidUseOfNull();
    const QString text = value.toString();

    // The text from `start` on is blank once start passes the last non-blank.
    qsizetype lastNonBlank = text.size() - 1;
    while (lastNonBlank >= 0 && text[lastNonBlank] == kBlank)
        --lastNonBlank;
    qsizetype start = 0;
    QString rest;
    for (;;) {
        if (start > lastNonBlank) {
            rest = text.mid(start);
            break;
        }
        if (text.size() - start == 1) {
            if (isAsciiDigit(text[start]))
                rest = text.mid(start);
            break;
        }
        if (isAsciiDigit(text[start])) {
            rest = text.mid(start);
            break;
        }
        ++start;
    }

    QString single;
    single.reserve(rest.size());
    for (qsizetype i = 0; i < rest.size(); ++i) {
        // A blank is dropped while another follows, which keeps the last one of each run. With the
        // trim below, "AB 12  3 " ends as "12 3".
        if (rest[i] == kBlank && i + 1 < rest.size() && rest[i + 1] == kBlank)
            continue;
        single += rest[i];
    }
    return trimBlanks(single);
}

QString CleanVarText(const QVariant& value) {
    if (value.isNull())
        return QString();
    const QString raw = value.toString();
    if (isBlank(raw))
        return QString();
    QString text = trimBlanks(applyCleanRules(raw));
    // The order decides what goes: "AB.-" loses both marks and gives "AB", but "AB-." loses only
    // the point and gives "AB-". The final trim removes a blank bared by this, as in "AB -".
    if (text.endsWith(u'-'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return trimBlanks(text);
}

qint16 ConvertToInt(const QVariant& value) {
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::QString: {
        qint16 result = 0;
        // A text that is not a number gives 0, but an OverflowError from the parser still reaches
        // the caller.
        return parseNumberText(value.toString(), result) ? result : 0;
    }
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return checkedInt16(static_cast<long double>(value.toLongLong()));
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned types are read as unsigned so that a huge value cannot turn negative before the
        // range test.
        return checkedInt16(static_cast<long double>(value.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return roundHalfEven(value.toDouble());
    default:
        return 0;
    }
}

QString MakeThaiSortKey(const QVariant& value) {
    if (!isTextValue(value))
        return QString();
    QString text = trimBlanks(value.toString());
    const qsizetype last = text.size() - 1;  // fixed before the scan
    qsizetype i = 0;
    // The scan resumes behind the moved vowel, so a vowel is not carried along the text. One in
    // last position has nothing to swap with and stays.
    while (i < last) {
        if (isLeadingVowel(text[i]))
            i = moveBehindNext(text, i);
        else
            ++i;
    }
    return text;
}

QString MakeThaiSortKeyRaw(const QVariant& value) {
    if (!isTextValue(value))
        return QString();
    QString text = value.toString();
    if (isBlank(text))
        return QString();
    // One pass per vowel can differ from the single scan of MakeThaiSortKey when two such vowels
    // meet: U+0E40 U+0E41 U+0E01 is swapped by the first pass and swapped back by the second,
    // where the single scan leaves U+0E41 in front.
    for (char16_t vowel = 0x0E40; vowel <= 0x0E44; ++vowel) {
        const qsizetype last = text.size() - 1;
        qsizetype i = 0;
        while (i < last) {
            if (text[i] == vowel)
                i = moveBehindNext(text, i);
            else
                ++i;
        }
    }
    return text;
}

QString IndexLetter(const QString& name) {
    // The raw form keeps outer blanks, so the name is trimmed first; otherwise a leading blank
    // would become the letter. U+0E40 U+0E01 gives U+0E01.
    const QString sortForm = MakeThaiSortKeyRaw(trimBlanks(name));
    // A character outside the basic plane is two code units: keep both.
    if (sortForm.size() >= 2 && sortForm[0].isHighSurrogate() && sortForm[1].isLowSurrogate())
        return sortForm.left(2);
    return sortForm.left(1);
}

QString Pad2(qint32 n) {
    // The bound keeps the code at exactly two digits: 7 gives "07", and 100 gives "" rather than a
    // longer code.
    if (n < 0 || n >= 100)
        return QString();
    return QString::number(n).rightJustified(2, u'0');
}

QString Pad3(qint32 n) {
    if (n < 0 || n >= 1000)
        return QString();
    return QString::number(n).rightJustified(3, u'0');
}

}  // namespace morvane
