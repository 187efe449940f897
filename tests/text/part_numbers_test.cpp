#include "text/part_numbers.h"
#include "text/version_tags.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(MakeShortPartNo, ByVersionTagAndBrand) {
    struct Case {
        const char16_t* ver;
        const char16_t* brand;
        const char16_t* number;
        const char16_t* want;
    };
    const Case cases[] = {
        {u"V.31", u"VADUDA", u"40206-JX00A", u"40206-JX0"},
        {u"V.31", u"VADUDA", u"K0206-JX00B", u"K0206-JX0"},
        {u"V.31", u"VADUDA", u"40206-JX00A-K1", u"40206-JX0"},
        {u"V.31", u"VADUDA", u"12345-", u"12345-"},
        {u"V.31", u"VADUDA", u"40206JX00A", u"40206JX00A"},
        {u"V.31", u"VADUDA", u"4020-6JX00A", u"4020-6JX00A"},
        {u"V.31", u"VADUDA", u"ABC-", u"ABC-"},
        {u"V.31", u"VADUDA", u"", u""},
        {u"P.68 (Bar)", u"UD", u"40206-JX00A", u"40206-JX0"},
        // A cut never leaves half of a surrogate pair.
        {u"V.31", u"VADUDA", u"12345-AB\U0001F600X", u"12345-AB"},
        {u"P.64 (Bar)", u"VADUDA", u"40206-JX00A", u"40206JX00A"},
        {u"P.64 (Bar)   ", u"VADUDA", u"40206-JX00A", u"40206JX00A"},
        {u"P.45 (Bar)", u"TOYOTA", u"A-1/2 3", u"A123"},
        {u"p.64 (bar)", u"VADUDA", u"40206-JX00A", u"40206-JX0"},
        {u"P.64 (Bar)\t", u"VADUDA", u"40206-JX00A", u"40206-JX0"},
        {u"V.31", u"ISUZU", u"8-97K23456-0", u"97K23456-"},
        {u"V.31", u"ISUZU", u"897K23456789", u"897K23456"},
        {u"V.31", u"ISUZU", u"8-9", u"9"},
        {u"V.31", u"ISUZU", u"-", u""},
        {u"V.31", u"ISUZU", u"-8-97", u"-8-97"},
        {u"V.31", u"ISUZU", u"ABCDEFGHIJK", u"ABCDEFGHI"},
        {u"V.31", u"ISUZU", u"", u""},
        {u"V.31", u"BENZ", u"N 000 123/45-67", u"N0001234567"},
        {u"V.31", u"TOYOTA", u"40206-JX00A", u""},
        {u"V.31", u"UD_VOLVO", u"40206-JX00A", u""},
        {u"V.31", u"Vaduda", u"40206-JX00A", u""},
        {u"V.31", u"VADUDA ", u"40206-JX00A", u""},
        {u"V.31", u"", u"40206-JX00A", u""},
        {u"unknown", u"VADUDA", u"40206-JX00A", u"40206-JX0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.ver).toStdString() + " / " + S(c.brand).toStdString() + " / "
                     + S(c.number).toStdString());
        EXPECT_EQ(MakeShortPartNo(S(c.ver), S(c.brand), S(c.number)), S(c.want));
    }
}

TEST(MakeShortPartNo, FiveTagsFoldWhateverTheBrand) {
    int folded = 0;
    for (const VersionTraits& v : kVersionTable) {
        const QString tag = QString::fromUtf16(v.tag);
        SCOPED_TRACE(tag.toStdString());
        if (MakeShortPartNo(tag, S(u"TOYOTA"), S(u"A-1 2")) == S(u"A12"))
            ++folded;
    }
    EXPECT_EQ(folded, 5);
    for (const char16_t* tag : {u"P.45 (Bar)", u"P.48 (Bar)", u"P.49 (Bar)", u"P.64 (Bar)",
                                u"P.65 (Bar)"})
        EXPECT_EQ(MakeShortPartNo(S(tag), S(u"TOYOTA"), S(u"A-1 2")), S(u"A12"));
}

TEST(FullPartNo, KindDashNumberOrNumberAlone) {
    EXPECT_EQ(FullPartNo(S(u"A"), S(u"40206-JX00A")), S(u"A-40206-JX00A"));
    EXPECT_EQ(FullPartNo(S(u"   "), S(u"40206")), S(u"40206"));
    EXPECT_EQ(FullPartNo(QString(), S(u"40206")), S(u"40206"));
    EXPECT_EQ(FullPartNo(S(u"\t"), S(u"1")), S(u"\t-1"));
}

TEST(JoinModels, JoinsNonBlankModelsAndCutsToThirty) {
    struct Case {
        ModelFields models;
        const char16_t* want;
    };
    const Case cases[] = {
        {{S(u"MODEL D40"), S(u""), S(u"MODEL J32")}, u"MODEL D40, MODEL J32"},
        {{}, u""},
        {{S(u""), S(u"MODEL J32")}, u", MODEL J32"},
        {{S(u"   "), S(u"MODEL J32")}, u", MODEL J32"},
        {{S(u"MODEL D4"), S(u"MODEL J32"), S(u"MODEL B17")}, u"MODEL D4, MODEL J32, MODEL B17"},
        {{S(u"MODEL D40"), S(u"MODEL J32"), S(u"MODEL B17")}, u"MODEL D40, MODEL J32, MODEL B1"},
        {{S(u"MODEL D40 4"), S(u"MODEL J32"), S(u"MODEL B17")}, u"MODEL D40 4, MODEL J32, MODEL "},
        {{S(u"  MODEL D40  "), S(u"  "), S(u" J32 ")}, u"MODEL D40, J32"},
        {{S(u"A"), S(u"\t")}, u"A, \t"},
        {{S(u"A"), S(u""), S(u""), S(u""), S(u""), S(u""), S(u""), S(u""), S(u""), S(u""),
          S(u""), S(u"L")},
         u"A, L"},
        {{S(u"ดีแม็กซ์"), S(u"วีครอส")}, u"ดีแม็กซ์, วีครอส"},
        {{QString(29, u'A') + S(u"\U0001F600")}, nullptr},
    };
    for (const Case& c : cases) {
        const QString want = c.want ? S(c.want) : QString(29, u'A');
        SCOPED_TRACE(want.toStdString());
        EXPECT_EQ(JoinModels(c.models), want);
    }
}
