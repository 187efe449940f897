#include "text/errors.h"
#include "text/mdu_value.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvane;

namespace {

struct TextCase {
    const char16_t* in;
    const char16_t* want;
};

template <typename Fn>
void checkCases(const std::initializer_list<TextCase>& cases, Fn fn) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(fn(S(c.in)), S(c.want));
    }
}

}  // namespace

TEST(TrimBlanks, OnlyU0020IsABlank) {
    checkCases({{u"  A B  ", u"A B"},
                {u"   ", u""},
                {u"", u""},
                {u"\tA\t", u"\tA\t"},
                {u"\u00A0A\u00A0", u"\u00A0A\u00A0"},
                {u" \r\nA ", u"\r\nA"}},
               trimBlanks);
    EXPECT_TRUE(isBlank(S(u"    ")));
    EXPECT_TRUE(isBlank(QString()));
    EXPECT_FALSE(isBlank(S(u" \t ")));
    EXPECT_FALSE(isBlank(S(u"\u00A0")));
}

TEST(CleanText, DropsControlsAndAsterisksAndBlanksQuotes) {
    checkCases({{u"  Bolt, M8 'x' *2* ", u"Bolt  M8  x  2"},
                {u"\t", u""},
                {u"A\t\tB", u"AB"},
                {u"A**B", u"AB"},
                {u"ABC\r\nDEF", u"ABCDEF"},
                {u"A*'B", u"A B"},
                {u"A\u0014B\u007F\u0000", u"AB"},
                {u"A\u0015B\u001F", u"A\u0015B\u001F"},
                {u"  \tA ", u"A"},
                {u"' A ,", u"A"},
                {u"   ", u""},
                {u"", u""},
                {u"\u00A0A\u00A0", u"\u00A0A\u00A0"},
                {u"a/b-c.\"d\"", u"a/b-c.\"d\""},
                {u"ผ้าเบรก,หน้า", u"ผ้าเบรก หน้า"},
                {u"\U0001F600*", u"\U0001F600"}},
               CleanText);
}

TEST(MakeFindKey, RemovesCleanedCharactersBlanksAndSeparators) {
    checkCases({{u"  Bolt, M8 'x' *2* ", u"BoltM8x2"},
                {u" - / ", u""},
                {u"\t-\t*',", u""},
                {u"Bolt", u"Bolt"},
                {u"A-B/C D", u"ABCD"},
                {u"\u00A0A", u"\u00A0A"},
                {u"ผ้าเบรก หน้า-ซ้าย", u"ผ้าเบรกหน้าซ้าย"},
                {u"", u""}},
               MakeFindKey);
}

TEST(StripSeparators, FoldsPartNumbers) {
    const std::initializer_list<TextCase> cases = {{u" 40206 JX-00A/K ", u"40206JX00AK"},
                                                   {u"--", u""},
                                                   {u"A*B", u"A*B"},
                                                   {u"A'B,C\t", u"A'B,C\t"},
                                                   {u"\u00A0-", u"\u00A0"},
                                                   {u"   ", u""}};
    checkCases(cases, StripSeparators);
    checkCases(cases, StripPartNoSeparators);
}

TEST(RemoveSpaces, RemovesEveryBlankAndRejectsNull) {
    checkCases({{u" A B  C ", u"ABC"}, {u"A\tB\u00A0C", u"A\tB\u00A0C"}, {u"   ", u""}},
               [](const QString& s) { return RemoveSpaces(s); });
    EXPECT_EQ(RemoveSpaces(QVariant(1234)), S(u"1234"));
    EXPECT_THROW(RemoveSpaces(QVariant()), InvalidUseOfNull);
    EXPECT_THROW(RemoveSpaces(QVariant(QMetaType::fromType<QString>())), InvalidUseOfNull);
}

TEST(TrimToFirstDigit, StartsAtFirstDigitAndSinglesBlanks) {
    checkCases({{u"ABC 12  34 ", u"12 34"},
                {u"A1  B   C  ", u"1 B C"},
                {u"ABC", u""},
                {u"X", u""},
                {u"7", u"7"},
                {u"", u""},
                {u"   ", u""},
                {u"A ", u""},
                {u"\t5", u"5"},
                {u"๑2", u"2"},
                {u"\U0001F600", u""},
                {u"x9\t\t 8", u"9\t\t 8"}},
               [](const QString& s) { return TrimToFirstDigit(s); });
    EXPECT_EQ(TrimToFirstDigit(QString(100000, u'x') + u'9'), S(u"9"));
    EXPECT_THROW(TrimToFirstDigit(QVariant()), InvalidUseOfNull);
}

TEST(CleanVarText, CleansAndDropsOneTrailingDashThenPoint) {
    checkCases({{u"ABC.-", u"ABC"},
                {u"ABC-.", u"ABC-"},
                {u"AB--", u"AB-"},
                {u"AB -*", u"AB"},
                {u" 12345-67 ", u"12345-67"},
                {u"A. -", u"A."},
                {u"-", u""},
                {u".-", u""},
                {u"   ", u""},
                {u"\t", u""},
                {u"'A',", u"A"}},
               [](const QString& s) { return CleanVarText(s); });
    EXPECT_EQ(CleanVarText(QVariant()), QString());
    EXPECT_EQ(CleanVarText(QVariant(QMetaType::fromType<QString>())), QString());
    EXPECT_EQ(CleanVarText(QVariant(12.5)), S(u"12.5"));
}

TEST(ConvertToInt, ReadsNumbersAndNumberTexts) {
    struct Case {
        QVariant in;
        qint16 want;
    };
    const Case cases[] = {
        {S(u"04"), 4},          {S(u" 12 "), 12},        {S(u""), 0},
        {S(u"4a"), 0},          {S(u"2.5"), 2},          {S(u"3.5"), 4},
        {S(u"-2.5"), -2},       {S(u"-3.5"), -4},        {S(u"+7"), 7},
        {S(u".5"), 0},          {S(u".51"), 1},          {S(u"5."), 5},
        {S(u"."), 0},           {S(u"-"), 0},            {S(u"1.2.3"), 0},
        {S(u"\t5"), 0},         {S(u"5\u00A0"), 0},      {S(u"- 5"), 0},
        {S(u"1 2"), 0},         {S(u"๑"), 0},            {S(u"1e3"), 0},
        {S(u"32767"), 32767},   {S(u"-32768"), -32768},  {S(u"32767.4"), 32767},
        {S(u"-32768.5"), -32768}, {S(u"2.50000000000000000001"), 3},
        {S(u"0000000000000000000012"), 12},
        {QVariant(), 0},        {QVariant(QMetaType::fromType<int>()), 0},
        {QVariant(2.5), 2},     {QVariant(3.5), 4},      {QVariant(-0.5), 0},
        {QVariant(qint64(-100)), -100}, {QVariant(7u), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(ConvertToInt(c.in), c.want);
    }
}

TEST(ConvertToInt, OverflowOutsideSixteenBits) {
    const QVariant cases[] = {
        S(u"32768"), S(u"-32769"), S(u"32767.5"), S(u"-32768.51"), S(u"99999999999999999999"),
        QVariant(40000), QVariant(1e300), QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(quint64(1) << 63),
    };
    for (const QVariant& c : cases) {
        SCOPED_TRACE(c.toString().toStdString());
        EXPECT_THROW(ConvertToInt(c), OverflowError);
    }
}
