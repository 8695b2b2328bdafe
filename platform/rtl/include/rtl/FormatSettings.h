/*
** rtl/FormatSettings.h: the regional settings that number and date text follow.
**
** One global FormatSettings per library: each plug-in links the run-time library statically,
** so each has its own copy, which its host may set. The defaults are those of a Brazilian
** Portuguese system. Every routine that reads or writes numbers or dates has an overload that
** takes an explicit TFormatSettings.
*/
#ifndef TAVRO_RTL_FORMATSETTINGS_H
#define TAVRO_RTL_FORMATSETTINGS_H

#include <array>
#include <string>

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString;  // empty on a pt-BR system: 24-hour clock
    std::string TimePMString;
    std::string CurrencyString = "R$";
    int CurrencyDecimals = 2;
    std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                                "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> LongMonthNames{"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> LongDayNames{"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                            "quinta-feira", "sexta-feira",   "sábado"};
    // Years of two digits read as the century within this many years of now (VCL rule).
    int TwoDigitYearCenturyWindow = 50;
};

// This library's settings.
extern TFormatSettings FormatSettings;

#endif  // TAVRO_RTL_FORMATSETTINGS_H
