/*
** VariantTest.cpp: Variant types, conversions, equality and arrays.
*/
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

TEST(Variant, TypesOfTheValues) {
    const std::pair<Variant, TVarType> cases[] = {
        {Variant(), varEmpty},
        {Null(), varNull},
        {Variant(true), varBoolean},
        {Variant(5), varInteger},
        {Variant(5L), varInt64},
        {Variant(5LL), varInt64},
        {Variant(5u), varInt64},
        {Variant(2.5), varDouble},
        {Variant("abc"), varString},
        {Variant(std::string("abc")), varString},
        {Variant(EncodeDate(2024, 3, 1)), varDate},
        {Variant(TBytes{1, 2}), static_cast<TVarType>(varArray | varByte)},
    };
    for (const auto& [v, type] : cases) EXPECT_EQ(VarType(v), type) << v;
    EXPECT_TRUE(VarIsNull(Null()));
    EXPECT_FALSE(VarIsNull(Unassigned()));
    EXPECT_TRUE(VarIsEmpty(Unassigned()));
}

TEST(Variant, ToTextAsTheVcl) {
    const std::pair<Variant, const char*> cases[] = {
        {Null(), ""},
        {Unassigned(), ""},
        {Variant(5), "5"},
        {Variant(2024.0), "2024"},
        {Variant(5.0), "5"},
        {Variant(3.5), "3,5"},
        {Variant(-0.25), "-0,25"},
        {Variant(true), "True"},
        {Variant("abc"), "abc"},
        {Variant(9007199254740993LL), "9007199254740993"},
        {Variant(EncodeDate(2024, 3, 1)), "01/03/2024"},
        {Variant(EncodeDate(2024, 3, 1) + EncodeTime(8, 0, 0, 0)), "01/03/2024 08:00:00"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(v.AsString(), expected) << v;
    EXPECT_EQ(VarToStr(Null()), "");
    EXPECT_EQ(VarToStrDef(Null(), "-"), "-");
}

TEST(Variant, NumericConversions) {
    EXPECT_DOUBLE_EQ(Variant("3,5").AsFloat(), 3.5);
    EXPECT_DOUBLE_EQ(Variant(" 12 ").AsFloat(), 12);
    EXPECT_DOUBLE_EQ(Variant(7).AsFloat(), 7);
    EXPECT_DOUBLE_EQ(Variant(true).AsFloat(), -1);
    EXPECT_DOUBLE_EQ(Unassigned().AsFloat(), 0);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even, as the VCL
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant("12,6").AsInteger(), 13);
    EXPECT_EQ(Variant(5000000000LL).AsInt64(), 5000000000LL);
    EXPECT_TRUE(Variant("True").AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    EXPECT_DOUBLE_EQ(Variant("01/03/2024").AsDateTime(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(VarType(VarAsType(Variant("7"), varInteger)), varInteger);
    EXPECT_EQ(VarAsType(Variant(7), varString).AsString(), "7");
}

TEST(Variant, BadConversionsRaiseClearErrors) {
    struct Case {
        Variant V;
        std::function<void(const Variant&)> Convert;
        const char* Message;
    };
    const Case cases[] = {
        {Variant("abc"), [](const Variant& v) { v.AsFloat(); },
         "Could not convert variant of type (String) into type (Double)"},
        {Null(), [](const Variant& v) { v.AsFloat(); }, "Could not convert variant of type (Null) into type (Double)"},
        {Null(), [](const Variant& v) { v.AsInteger(); },
         "Could not convert variant of type (Null) into type (Integer)"},
        {Variant("3.5"), [](const Variant& v) { v.AsInteger(); },
         "Could not convert variant of type (String) into type (Integer)"},
        {Variant("x"), [](const Variant& v) { v.AsDateTime(); },
         "Could not convert variant of type (String) into type (Date)"},
        {Variant(TBytes{1}), [](const Variant& v) { v.AsString(); },
         "Could not convert variant of type (Array Byte) into type (String)"},
        {Variant(1), [](const Variant& v) { v.AsBytes(); },
         "Could not convert variant of type (Integer) into type (Array Byte)"},
    };
    for (const Case& c : cases) {
        try {
            c.Convert(c.V);
            ADD_FAILURE() << "no exception for " << c.Message;
        } catch (const EVariantTypeCastError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    EXPECT_THROW(Variant(1e10).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsInt64(), EVariantOverflowError);
    EXPECT_THROW(Variant(std::nan("")).AsInt64(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e10).AsInteger(), EVariantError);
}

TEST(Variant, EqualityAcrossNumericTypes) {
    EXPECT_EQ(Variant(0), Variant(0.0));
    EXPECT_EQ(Variant(1), Variant(1LL));
    EXPECT_EQ(Variant(2.0), Variant(2LL));
    EXPECT_NE(Variant(9007199254740993LL), Variant(9007199254740992LL));
    EXPECT_EQ(Null(), Null());
    EXPECT_NE(Null(), Variant(0));
    EXPECT_NE(Null(), Unassigned());
    EXPECT_NE(Null(), Variant(""));
    EXPECT_EQ(Unassigned(), Unassigned());
    EXPECT_EQ(Variant("5"), Variant(5));
    EXPECT_EQ(Variant(2.5), Variant("2,5"));
    EXPECT_NE(Variant("abc"), Variant(0));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_EQ(Variant("ação"), Variant(std::string("ação")));
    EXPECT_EQ(Variant(true), Variant(true));
    EXPECT_NE(Variant(true), Variant(false));
    EXPECT_EQ(Variant(EncodeDate(2024, 3, 1)), Variant(45352));
    EXPECT_EQ(Variant(TBytes{1, 2}), Variant(TBytes{1, 2}));
    EXPECT_NE(Variant(TBytes{1, 2}), Variant(TBytes{1, 3}));
}

TEST(Variant, TwoDimensionalArrays) {
    // A table of parameter values: 3 rows of (name, value).
    Variant table = VarArrayCreate({0, 2, 0, 1}, varVariant);
    EXPECT_TRUE(VarIsArray(table));
    EXPECT_EQ(VarArrayDimCount(table), 2);
    EXPECT_EQ(VarArrayLowBound(table, 1), 0);
    EXPECT_EQ(VarArrayHighBound(table, 1), 2);
    EXPECT_EQ(VarArrayHighBound(table, 2), 1);
    EXPECT_TRUE(VarIsEmpty(table.GetElement(2, 1)));
    table.PutElement("CODIGO", 0, 0);
    table.PutElement(10, 0, 1);
    table.PutElement("DATA", 1, 0);
    table.PutElement(Null(), 1, 1);
    EXPECT_EQ(table.GetElement(0, 0).AsString(), "CODIGO");
    EXPECT_EQ(table.GetElement(0, 1), Variant(10));
    EXPECT_TRUE(VarIsNull(table.GetElement(1, 1)));

    Variant copy = table;  // deep copy
    copy.PutElement(20, 0, 1);
    EXPECT_EQ(table.GetElement(0, 1), Variant(10));
    EXPECT_NE(copy, table);

    EXPECT_THROW(table.GetElement(3, 0), EVariantBadIndexError);
    EXPECT_THROW(table.GetElement(0, -1), EVariantBadIndexError);
    EXPECT_THROW(table.GetElement(0), EVariantBadIndexError);
    EXPECT_THROW(Variant(1).GetElement(0), EVariantError);
    EXPECT_THROW(VarArrayHighBound(table, 3), EVariantError);
    EXPECT_THROW(VarArrayCreate({0}, varVariant), EVariantError);

    Variant withBounds = VarArrayCreate({1, 2, 5, 6}, varInteger);
    withBounds.PutElement("7", 2, 6);  // typed: converted
    EXPECT_EQ(VarType(withBounds.GetElement(2, 6)), varInteger);
    EXPECT_EQ(withBounds.GetElement(1, 5), Variant(0));
    VarArrayRedim(withBounds, 7);
    EXPECT_EQ(withBounds.GetElement(2, 6), Variant(7));
    EXPECT_EQ(withBounds.GetElement(2, 7), Variant(0));
}

TEST(Variant, OneDimensionalArraysAndBytes) {
    const Variant list = VarArrayOf({1, "dois", 3.5});
    EXPECT_EQ(VarArrayHighBound(list, 1), 2);
    EXPECT_EQ(list.GetElement(1).AsString(), "dois");
    Variant blob(TBytes{0, 255, 7});
    EXPECT_EQ(blob.AsBytes(), (TBytes{0, 255, 7}));
    EXPECT_EQ(VarArrayHighBound(blob, 1), 2);
    EXPECT_EQ(blob.GetElement(1), Variant(255));
    blob.PutElement(9, 0);
    EXPECT_EQ(blob.AsBytes()[0], 9);
    EXPECT_THROW(blob.PutElement(256, 0), EVariantError);
    EXPECT_THROW(blob.GetElement(3), EVariantBadIndexError);
    const Variant created = VarArrayCreate({0, 3}, varByte);
    EXPECT_EQ(created.AsBytes().size(), 4u);
    Variant moved = std::move(blob);
    EXPECT_EQ(moved.AsBytes().size(), 3u);
}

TEST(Variant, ArrayBoundsAtTheEdgeOfTheIntegerRange) {
    // Bounds near the ends of int neither overflow nor ask for more memory than there is.
    Variant list = VarArrayCreate({0, 1}, varVariant);
    EXPECT_THROW(VarArrayRedim(list, INT_MAX), EVariantInvalidArgError);
    EXPECT_EQ(VarArrayHighBound(list, 1), 1);
    Variant bytes(TBytes{1, 2});
    EXPECT_THROW(VarArrayRedim(bytes, INT_MAX), EVariantInvalidArgError);
    EXPECT_EQ(bytes.AsBytes().size(), 2u);
    const Variant single = VarArrayCreate({INT_MIN, INT_MIN}, varInteger);
    EXPECT_EQ(single.GetElement(INT_MIN), Variant(0));
    EXPECT_THROW(VarArrayCreate({INT_MIN, INT_MAX}, varVariant), EVariantInvalidArgError);
}

TEST(Variant, AnEmptyArrayGrows) {
    Variant list = VarArrayOf(std::vector<Variant>{});
    VarArrayRedim(list, 1);
    list.PutElement("um", 1);
    EXPECT_TRUE(VarIsEmpty(list.GetElement(0)));
    EXPECT_EQ(list.GetElement(1).AsString(), "um");
    Variant table = VarArrayCreate({0, 2, 0, -1}, varInteger);
    VarArrayRedim(table, 1);
    EXPECT_EQ(table.GetElement(2, 1), Variant(0));
}
