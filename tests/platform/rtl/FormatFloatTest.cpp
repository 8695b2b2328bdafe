/*
** FormatFloatTest.cpp: the VCL's numeric format patterns, with Brazilian and US separators.
*/
#include <gtest/gtest.h>

#include <cmath>

#include "rtl/SysUtils.h"

namespace {

struct Case {
    const char* Format;
    double Value;
    const char* Expected;
};

TFormatSettings UsSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    return fs;
}

}  // namespace

TEST(FormatFloat, PatternsGiveTheVclTextWithBrazilianSeparators) {
    const Case cases[] = {
        {",##0", 1234567, "1.234.567"},
        {"Total:,0", 1234, "Total:1.234"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0", 0, "0"},
        {"0.00;(0.00);zero", 5, "5,00"},
        {"0.00;(0.00);zero", -5, "(5,00)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.0;(0.0)", 0, "0,0"},      // no zero section: the first one
        {"0.00;;zero", -5, "-5,00"},  // empty negative section: the first, with a minus
        {"###.###", 12.3456, "12,346"},
        {"000.000", 12.3456, "012,346"},
        {"#.###", 12.3, "12,3"},
        {"0.000", 12.3, "12,300"},
        {"#,#.#", 1234567, "1.234.567"},
        {"0,0.0", 1234567, "1.234.567,0"},
        {"#0#", 5, "05"},
        {"00-00", 1234, "12-34"},
        {"00-00", 123456, "1234-56"},  // extra digits go before the first placeholder
        {"'Valor: '0.00", 5, "Valor: 5,00"},
        {"\"x\"0", 7, "x7"},
        {"0' ;0'", 7, "7 ;0"},  // quotes hide ';' and '0'
        {"0.00E+0", 1234567, "1,23E+6"},
        {"0.00E+00", 1234567, "1,23E+06"},
        {"0.00e+00", 1234567, "1,23e+06"},
        {"0.00E-00", 1234567, "1,23E06"},
        {"0.00E-00", 0.00012, "1,20E-04"},
        {"0000.00E+00", 2222.22, "2222,22E+00"},
        {"00.0E+0", 2222.22, "22,2E+2"},
        {"0.00E+00", 0, "0,00E+00"},
        {"0.00E+00", -1234567, "-1,23E+06"},
        {"0", 2.5, "3"},  // half away from zero
        {"0", -2.5, "-3"},
        {"0", 0.5, "1"},
        {"0.00", 2.675, "2,68"},  // the decimal digits, not the binary expansion
        {"0.00", 1.005, "1,01"},
        {"0.00", -0.001, "0,00"},  // no "-0,00"
        {"0.00", 0.1 + 0.2, "0,30"},
        {"", 3.5, "3,5"},     // no pattern: FloatToStr
        {"0", 1e20, "1E20"},  // more than 18 integer digits: FloatToStr
        {"Personalizada", 5, "Personalizada"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Expected) << c.Format << " of " << c.Value;
}

// The display masks that the currency mask picker offers, with the example results it shows
// (written with US separators) and with the Brazilian ones the users see.
TEST(FormatFloat, DisplayMasksOfThePicker) {
    struct MaskCase {
        const char* Format;
        double Value;
        const char* Us;
        const char* Br;
    };
    const MaskCase cases[] = {
        {"###,##0.00", 2235.36, "2,235.36", "2.235,36"},
        {"00.000", 8.87, "08.870", "08,870"},
        {",0.00;-,0.00;0", 1110.87, "1,110.87", "1.110,87"},
        {",0.00;-,0.00;0", -1110.87, "-1,110.87", "-1.110,87"},
        {",0.00;-,0.00;0", 0, "0", "0"},
        {",0.00;-,0.00; ", 1200.50, "1,200.50", "1.200,50"},
        {",0.00;-,0.00; ", -1200.50, "-1,200.50", "-1.200,50"},
        {",0.00;-,0.00; ", 0, " ", " "},
        {"R$ ,0.00;-R$ ,0.00", 1890.35, "R$ 1,890.35", "R$ 1.890,35"},
        {"R$ ,0.00;-R$ ,0.00", -1890.35, "-R$ 1,890.35", "-R$ 1.890,35"},
        {"R$ ,0.00;-R$ ,0.00", 0, "R$ 0.00", "R$ 0,00"},
        {"U$ ,0.00;-U$ ,0.00", 1890.35, "U$ 1,890.35", "U$ 1.890,35"},
        {"U$ ,0.00;-U$ ,0.00", -1890.35, "-U$ 1,890.35", "-U$ 1.890,35"},
        {",0.00;,0.00-", 1890.35, "1,890.35", "1.890,35"},
        {",0.00;,0.00-", -1890.35, "1,890.35-", "1.890,35-"},
        {"##,###.00", 0.35, ".35", ",35"},
        {"##0.00 %", 70.10, "70.10 %", "70,10 %"},
    };
    const TFormatSettings us = UsSettings();
    for (const MaskCase& c : cases) {
        EXPECT_EQ(FormatFloat(c.Format, c.Value, us), c.Us) << c.Format << " of " << c.Value;
        EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Br) << c.Format << " of " << c.Value;
    }
}

TEST(FormatFloat, FollowsTheLibrarySettings) {
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ' ';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1 234.50");
    FormatSettings = saved;
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
}

TEST(FormatFloat, UnterminatedQuoteIsAnInvalidPattern) {
    try {
        FormatFloat("0.00 'reais", 5);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Format '0.00 'reais' invalid or incompatible with argument");
    }
    EXPECT_THROW(FormatFloat("0;\"neg", -1), EConvertError);
}

TEST(FormatFloat, NonFiniteValues) {
    EXPECT_EQ(FormatFloat("0.00", std::nan("")), "NAN");
    EXPECT_EQ(FormatFloat("0.00", INFINITY), "INF");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
}
