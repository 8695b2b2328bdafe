/*
** cx/cxLocalizer.h: TcxLocalizer, the component that shows the grid pack's interface texts in
** another language, read from a translation file.
**
** The file is UTF-8 text of our own format:
**
**     # comment (also ';'), blank lines are skipped
**     [Português]                       a language section: its name
**     cxSGridNoDataInfo=<Nenhum dado>   a translation: the text's resource name, '=', the text
**     [Español]
**     cxSGridNoDataInfo=<No hay datos>
**
** The languages are counted from 0 in the order of their sections. A translation outside a
** section, a line that is neither section, translation nor comment, and a section without a
** name make the load fail with EcxLocalizerError naming the file and the line; names the pack
** does not have are kept and ignored (a file may serve several versions of the pack). In a
** text "\n" stands for a line break and "\\" for a backslash.
**
** LanguageIndex chooses the language: an index beyond the last language comes down to the last
** one, a negative one to 0. While Active, the chosen language's texts replace the pack's
** defaults (texts that the language lacks keep their default); switching it off, freeing the
** localizer or loading another file gives the defaults back.
*/
#ifndef TAVRO_CX_CXLOCALIZER_H
#define TAVRO_CX_CXLOCALIZER_H

#include <string>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

TAVRO_RTL_EXCEPTION(EcxLocalizerError, Exception);

class TcxLocalizer : public TComponent {
public:
    VCL_CLASS(TcxLocalizer, TComponent)
    explicit TcxLocalizer(TComponent* AOwner);
    ~TcxLocalizer() override;

    // The file last loaded ("" before any).
    const std::string& FileName() const { return FFileName; }
    // Reads the file (the languages replace those held before; an active localizer is switched
    // off first). A file that cannot be read or is not in the format raises EcxLocalizerError
    // and leaves the localizer inactive with no language.
    void LoadFromFile(const std::string& fileName);

    int LanguageCount() const { return static_cast<int>(FLanguages.size()); }
    std::string LanguageName(int index) const;  // "" outside 0..LanguageCount-1
    // The language in use: -1 while the localizer holds no language.
    int LanguageIndex() const;
    // Brought into 0..LanguageCount-1 (see the top of this file); with no language loaded the
    // wish is kept and applied by the next load.
    void SetLanguageIndex(int index);

    bool Active() const { return FActive; }
    // Activating without a language loaded raises EcxLocalizerError.
    void SetActive(bool value);

    // The translation of a resource name in the language in use ("" when it has none).
    std::string Translation(const std::string& name) const;

private:
    struct Language {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Texts;  // resource name, text
    };
    void Apply();
    int Clamp(int index) const;

    std::string FFileName;
    std::vector<Language> FLanguages;
    int FLanguageIndex = 0;  // as set; brought into range when read
    bool FActive = false;
};

#endif  // TAVRO_CX_CXLOCALIZER_H
