/*
** cxLocalizer.cpp: TcxLocalizer, the translation file reader and the switch of the pack's texts.
*/
#include "cx/cxLocalizer.h"

#include <fstream>
#include <sstream>

#include "cx/cxClasses.h"
#include "rtl/SysUtils.h"

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (text[i + 1] == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (text[i + 1] == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

TcxLocalizer::TcxLocalizer(TComponent* AOwner) : TComponent(AOwner) {}

TcxLocalizer::~TcxLocalizer() {
    if (FActive) cxResetResourceStrings();
}

void TcxLocalizer::LoadFromFile(const std::string& fileName) {
    SetActive(false);
    FLanguages.clear();
    FFileName = fileName;

    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EcxLocalizerError("Cannot open the translation file \"" + fileName + "\"");
    std::vector<Language> languages;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        throw EcxLocalizerError(fileName + ", line " + IntToStr(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']') fail("a section name must end with ']'");
            std::string name = Trim(trimmed.substr(1, trimmed.size() - 2));
            if (name.empty()) fail("a language section needs a name");
            languages.push_back({name, {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) fail("expected a section, a translation (name=text) or a comment");
        if (languages.empty()) fail("a translation must follow a language section");
        std::string name = Trim(line.substr(0, eq));
        if (name.empty()) fail("a translation needs a resource name before '='");
        languages.back().Texts.emplace_back(std::move(name), Unescape(line.substr(eq + 1)));
    }
    if (in.bad()) fail("read error");
    FLanguages = std::move(languages);
}

std::string TcxLocalizer::LanguageName(int index) const {
    if (index < 0 || index >= LanguageCount()) return {};
    return FLanguages[static_cast<std::size_t>(index)].Name;
}

int TcxLocalizer::Clamp(int index) const {
    if (FLanguages.empty()) return -1;
    if (index < 0) return 0;
    if (index >= LanguageCount()) return LanguageCount() - 1;
    return index;
}

int TcxLocalizer::LanguageIndex() const { return Clamp(FLanguageIndex); }

void TcxLocalizer::SetLanguageIndex(int index) {
    FLanguageIndex = index;
    if (FActive) Apply();
}

void TcxLocalizer::SetActive(bool value) {
    if (value == FActive) return;
    if (value) {
        if (FLanguages.empty()) throw EcxLocalizerError("The localizer has no language: load a translation file first");
        FActive = true;
        Apply();
    } else {
        FActive = false;
        cxResetResourceStrings();
    }
}

std::string TcxLocalizer::Translation(const std::string& name) const {
    const int index = LanguageIndex();
    if (index < 0) return {};
    for (const auto& [key, text] : FLanguages[static_cast<std::size_t>(index)].Texts) {
        if (key == name) return text;
    }
    return {};
}

void TcxLocalizer::Apply() {
    cxResetResourceStrings();
    const int index = LanguageIndex();
    if (index < 0) return;
    for (const auto& [key, text] : FLanguages[static_cast<std::size_t>(index)].Texts) cxSetResourceString(key, text);
}
