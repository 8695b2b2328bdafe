/*
** pdftest: a saved PDF read back as its reader sees it, through the PDF tools: the words with
** their boxes (pdftotext -bbox), the words of a page gathered into its lines, the pages and
** their size (pdfinfo) and the faces embedded (pdffonts).
**
** Places are points from the page's top left corner; a word's box spans its face's ascent and
** descent at its size.
*/
#ifndef TAVRO_TESTS_SUPPORT_PDFTEST_H
#define TAVRO_TESTS_SUPPORT_PDFTEST_H

#include <string>
#include <vector>

namespace pdftest {

// A path or word quoted for the shell.
std::string Quote(const std::string& text);

// What the command writes, its errors included.
std::string Output(const std::string& command);

// A word of the PDF; pages count from 1.
struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};
std::vector<Word> Words(const std::string& pdf);

// The first word with that text, or the last (nullptr when none).
const Word* First(const std::vector<Word>& words, const std::string& text);
const Word* Last(const std::vector<Word>& words, const std::string& text);

// The page's words as lines, top to bottom: the words whose tops lie within half a point of
// one another, left to right, joined by one blank.
std::vector<std::string> Lines(const std::vector<Word>& words, int page);

// The number of pages and the first page's size in points.
struct Info {
    int pages = 0;
    double width = 0, height = 0;
};
Info ReadInfo(const std::string& pdf);

// The names of the faces embedded, without their subset prefix ("LiberationSans-Bold").
std::vector<std::string> Fonts(const std::string& pdf);

// A length of a print page (tenths of a millimetre) in points.
constexpr double Points(double units) { return units * 72.0 / 254.0; }

// The size in points of a word printed in Liberation Sans, the face the PDF draws Arial in:
// its box is the face's ascent and descent, 0.905 and 0.212 of the size.
inline double LiberationSize(const Word& w) { return (w.yMax - w.yMin) / (0.905 + 0.212); }

}  // namespace pdftest

#endif  // TAVRO_TESTS_SUPPORT_PDFTEST_H
