#include "text/mdu_value.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {
struct TextCase {
    const char16_t* in;
    const char16_t* want;
};
}  // namespace

TEST(MakeThaiSortKey, MovesLeadingVowelsBehindNextCharacter) {
    const TextCase cases[] = {
        {u"เบรก", u"บเรก"},
        {u"ไฟหน้า", u"ฟไหน้า"},
        {u"แหวน", u"หแวน"},
        {u"โช๊คอัพ", u"ชโ๊คอัพ"},
        {u"ใบปัดน้ำฝน", u"บใปัดน้ำฝน"},
        {u"  เบรก  ", u"บเรก"},
        {u"กเ", u"กเ"},
        {u"เ", u"เ"},
        {u"ABC", u"ABC"},
        {u"เแก", u"แเก"},
        {u"โเก", u"เโก"},
        {u"\tเบรก\u00A0", u"\tบเรก\u00A0"},
        {u"   ", u""},
        // A surrogate pair after a vowel moves as one character.
        {u"เ\U0001F600ก", u"\U0001F600เก"},
        {u"ก\U0001F600เ", u"ก\U0001F600เ"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(S(c.in).toStdString());
        EXPECT_EQ(MakeThaiSortKey(S(c.in)), S(c.want));
    }
    EXPECT_EQ(MakeThaiSortKey(QVariant()), QString());
    EXPECT_EQ(MakeThaiSortKey(QVariant(QMetaType::fromType<QString>())), QString());
    EXPECT_EQ(MakeThaiSortKey(QVariant(42)), QString());
}

TEST(MakeThaiSortKeyRaw, OnePassPerVowelWithoutTrimming) {
    const TextCase cases[] = {
        {u"  เบรก  ", u"  บเรก  "},
        {u"เแก", u"เแก"},
        {u"โเก", u"กโเ"},
        {u"ไฟหน้า", u"ฟไหน้า"},
        {u"   ", u""},
        {u"เ\U0001F600", u"\U0001F600เ"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(S(c.in).toStdString());
        EXPECT_EQ(MakeThaiSortKeyRaw(S(c.in)), S(c.want));
    }
    EXPECT_EQ(MakeThaiSortKeyRaw(QVariant()), QString());
    EXPECT_EQ(MakeThaiSortKeyRaw(QVariant(3.5)), QString());
}

TEST(IndexLetter, FirstCharacterOfSortForm) {
    const TextCase cases[] = {
        {u"เบรก", u"บ"}, {u"ไฟหน้า", u"ฟ"}, {u"ABC", u"A"},
        {u"เ", u"เ"},   {u"  เบรก", u"บ"}, {u"   ", u""},
        {u"\U0001F697 car", u"\U0001F697"}, {u"  \U0001F697", u"\U0001F697"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(S(c.in).toStdString());
        EXPECT_EQ(IndexLetter(S(c.in)), S(c.want));
    }
}

TEST(PadBrandCode, TwoAndThreeDigits) {
    struct Case {
        qint32 n;
        const char16_t* pad2;
        const char16_t* pad3;
    };
    const Case cases[] = {
        {0, u"00", u"000"},  {7, u"07", u"007"}, {10, u"10", u"010"}, {12, u"12", u"012"},
        {99, u"99", u"099"}, {100, u"", u"100"}, {999, u"", u"999"},  {1000, u"", u""},
        {-1, u"", u""},      {std::numeric_limits<qint32>::min(), u"", u""},
        {std::numeric_limits<qint32>::max(), u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Pad2(c.n), S(c.pad2));
        EXPECT_EQ(Pad3(c.n), S(c.pad3));
    }
}
