#include "text/version_tags.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace morvane;

TEST(VersionTable, TheTwentyEightTagsInTheirOrderWithTheirScheme) {
    struct Tag {
        const char16_t* text;
        TableScheme scheme;
    };
    constexpr TableScheme Id = TableScheme::BrandID;
    constexpr TableScheme Code = TableScheme::BrandCode;
    const Tag expected[28] = {
        {u"Ver 3.1 SQL", Id}, {u"V.31", Id},          {u"V.32", Id},          {u"V.33", Id},
        {u"V.34", Id},        {u"V.41", Id},          {u"V.42", Id},          {u"V.43", Id},
        {u"V.45", Id},        {u"V.46 (Bar)", Id},    {u"V.51", Id},          {u"V.61", Id},
        {u"P.42", Id},        {u"P.43", Id},          {u"P.44 (Bar)", Id},    {u"P.45 (Bar)", Id},
        {u"P.46 (Bar)", Id},  {u"P.47001 (Bar)", Id}, {u"P.48 (Bar)", Id},    {u"P.49 (Bar)", Id},
        {u"P.52", Id},        {u"P.61 (Bar)", Id},    {u"P.62 (Bar)", Id},    {u"P.64 (Bar)", Id},
        {u"P.65 (Bar)", Id},  {u"P.66 (Bar)", Code},  {u"P.68 (Bar)", Code},  {u"D.47 (Bar)", Id},
    };
    ASSERT_EQ(kVersionTable.size(), std::size(expected));
    for (size_t i = 0; i < kVersionTable.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(QString::fromUtf16(kVersionTable[i].tag), S(expected[i].text));
        EXPECT_EQ(kVersionTable[i].scheme, expected[i].scheme);
        EXPECT_EQ(kVersionTable[i].brandCodeDigits,
                  S(expected[i].text) == u"P.66 (Bar)" ? 2 : S(expected[i].text) == u"P.68 (Bar)" ? 3 : 0);
        // Each tag is found as itself.
        EXPECT_EQ(findVersion(S(expected[i].text)), &kVersionTable[i]);
    }
}

TEST(FindVersion, ExactAfterTrimmingBlanks) {
    QSet<QString> tags;
    for (const VersionTraits& v : kVersionTable)
        tags.insert(QString::fromUtf16(v.tag));
    EXPECT_EQ(tags.size(), 28);

    struct Case {
        const char16_t* tag;
        const char16_t* found;  // nullptr: not one of the 28
    };
    const Case cases[] = {
        {u"V.31", u"V.31"},         {u"  P.45 (Bar)  ", u"P.45 (Bar)"},
        {u"Ver 3.1 SQL", u"Ver 3.1 SQL"}, {u"v.31", nullptr},
        {u"V.31\t", nullptr},       {u"\u00A0V.31", nullptr},
        {u"P.45(Bar)", nullptr},    {u"", nullptr},
        {u"V.3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.tag).toStdString());
        const VersionTraits* v = findVersion(S(c.tag));
        if (c.found == nullptr) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(QString::fromUtf16(v->tag), S(c.found));
        }
    }
}

TEST(BrandCodeFor, OnlyTheBrandCodeScheme) {
    struct Case {
        const char16_t* tag;
        qint32 brandId;
        bool scheme;
        const char16_t* code;
    };
    const Case cases[] = {
        {u"P.66 (Bar)", 7, true, u"07"},  {u"P.68 (Bar) ", 7, true, u"007"},
        {u"P.66 (Bar)", 100, true, u""},  {u"P.68 (Bar)", 999, true, u"999"},
        {u"P.68 (Bar)", 1000, true, u""}, {u"V.31", 7, false, u""},
        {u"p.66 (bar)", 7, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.tag).toStdString());
        EXPECT_EQ(isBrandCodeScheme(S(c.tag)), c.scheme);
        EXPECT_EQ(brandCodeFor(S(c.tag), c.brandId), S(c.code));
    }
}
