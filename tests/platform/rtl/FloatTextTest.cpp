/*
** FloatTextTest.cpp: FloatToStr, FloatToStrF, the fixed and grouped texts, and number reading.
*/
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"

TEST(FloatText, FloatToStrHasNoNeedlessZeros) {
    const std::pair<double, const char*> cases[] = {
        {5, "5"},
        {2024, "2024"},
        {3.5, "3,5"},
        {0.1, "0,1"},
        {-0.5, "-0,5"},
        {0.1 + 0.2, "0,3"},
        {0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.00001, "0,00001"},
        {0.0000015, "1,5E-6"},
        {-1234.5678, "-1234,5678"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value), expected) << value;
}

TEST(FloatText, FixedAndGroupedTexts) {
    struct Case {
        double Value;
        int Decimals;
        const char* Fixed;
        const char* Grouped;
    };
    const Case cases[] = {
        {0, 2, "0,00", "0,00"},
        {12.5, 2, "12,50", "12,50"},
        {-12.5, 1, "-12,5", "-12,5"},
        {2024, 0, "2024", "2.024"},
        {1234567.5, 2, "1234567,50", "1.234.567,50"},
        {-1234.567, 2, "-1234,57", "-1.234,57"},
        {0.125, 2, "0,13", "0,13"},
        {-0.001, 2, "0,00", "0,00"},
        {999.995, 2, "1000,00", "1.000,00"},
        {0.1, 18, "0,100000000000000000", "0,100000000000000000"},
        {12345678901234567890.0, 0, "12345678901234567000", "12.345.678.901.234.567.000"},
        {1e21, 2, "1E21", "1E21"},  // more than 20 integer digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedText(c.Value, c.Decimals), c.Fixed) << c.Value;
        EXPECT_EQ(GroupedText(c.Value, c.Decimals), c.Grouped) << c.Value;
    }
}

TEST(FloatText, FloatToStrFFormats) {
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1,235E+03");
    EXPECT_EQ(FloatToStrF(-0.00012, ffExponent, 3, 0), "-1,20E-4");
    EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), "R$ 1.234,50");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), "-R$ 1.234,50");
    EXPECT_EQ(FloatToStrF(1234.5678, ffGeneral, 6, 0), "1234,57");
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 3, 2), "1,23E3");  // more integer digits than precision
}

TEST(FloatText, StrToFloatReadsTheDecimalSeparator) {
    const std::pair<const char*, double> good[] = {
        {"3,5", 3.5}, {" -1234,5 ", -1234.5}, {"1,5E3", 1500}, {",5", 0.5},
        {"+7", 7},    {"2024", 2024},         {"1e-2", 0.01},  {"5,", 5},
    };
    for (const auto& [text, expected] : good) EXPECT_DOUBLE_EQ(StrToFloat(text), expected) << text;

    for (const char* bad : {"abc", "", " ", "3.5", "1.234,5", "1e", "--1", "1,2,3", "1 2", ","}) {
        double v = 42;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 42) << bad;
    }
    try {
        StrToFloat("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(StrToFloatDef("x", 1.5), 1.5);
}

TEST(FloatText, IntegerText) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(9007199254740993LL), "9007199254740993");
    EXPECT_EQ(StrToInt(" 42"), 42);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x10"), 16);
    EXPECT_EQ(StrToIntDef("12", 0), 12);
    EXPECT_EQ(StrToIntDef("x", 7), 7);
    EXPECT_EQ(StrToIntDef("2147483648", 7), 7);
    EXPECT_EQ(StrToIntDef("12 ", 7), 7);
    EXPECT_EQ(StrToIntDef("", 7), 7);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 1), 1);
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}
