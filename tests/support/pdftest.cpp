/*
** pdftest.cpp: the PDF tools' output read into words, lines, pages and faces.
*/
#include "pdftest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

namespace pdftest {

namespace {

// The text of a word as pdftotext writes it in its markup.
std::string Unescape(const std::string& s) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string out = s;
    for (const auto& [entity, c] : kEntities)
        for (size_t at = 0; (at = out.find(entity, at)) != std::string::npos; at += std::char_traits<char>::length(c))
            out.replace(at, std::char_traits<char>::length(entity), c);
    return out;
}

}  // namespace

std::string Quote(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::vector<Word> Words(const std::string& pdf) {
    std::vector<Word> words;
    std::istringstream lines(Output("pdftotext -bbox " + Quote(pdf) + " -"));
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*)</word>");
    int page = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescape(m[5])});
    }
    return words;
}

const Word* First(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

const Word* Last(const std::vector<Word>& words, const std::string& text) {
    for (auto w = words.rbegin(); w != words.rend(); ++w)
        if (w->text == text) return &*w;
    return nullptr;
}

std::vector<std::string> Lines(const std::vector<Word>& words, int page) {
    std::vector<const Word*> on;
    for (const Word& w : words)
        if (w.page == page) on.push_back(&w);
    std::stable_sort(on.begin(), on.end(), [](const Word* a, const Word* b) { return a->yMin < b->yMin; });
    std::vector<std::string> lines;
    for (size_t i = 0; i < on.size();) {
        size_t end = i;
        while (end < on.size() && on[end]->yMin - on[i]->yMin < 0.5) ++end;
        std::stable_sort(on.begin() + i, on.begin() + end,
                         [](const Word* a, const Word* b) { return a->xMin < b->xMin; });
        std::string line;
        for (size_t k = i; k < end; ++k) line += (k > i ? " " : "") + on[k]->text;
        lines.push_back(line);
        i = end;
    }
    return lines;
}

Info ReadInfo(const std::string& pdf) {
    Info info;
    const std::string out = Output("pdfinfo " + Quote(pdf));
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Pages:\\s+([0-9]+)"))) info.pages = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))) {
        info.width = std::stod(m[1]);
        info.height = std::stod(m[2]);
    }
    return info;
}

std::vector<std::string> Fonts(const std::string& pdf) {
    std::vector<std::string> fonts;
    std::istringstream lines(Output("pdffonts " + Quote(pdf)));
    const std::regex face("^(?:[A-Z]{6}\\+)?(\\S+)\\s");
    int row = 0;
    for (std::string line; std::getline(lines, line); ++row) {
        std::smatch m;
        // Two lines of headings before the faces.
        if (row >= 2 && std::regex_search(line, m, face)) fonts.push_back(m[1]);
    }
    return fonts;
}

}  // namespace pdftest
