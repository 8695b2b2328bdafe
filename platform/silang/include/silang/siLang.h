/*
** silang/siLang.h: the language dispatcher and the translation component of a window.
**
** A TsiLangDispatcher holds the languages of a library (numbered from 1, with their names) and
** the active one. Each translated window has a TsiLang that holds the window's texts in every
** language and links itself to the dispatcher, either directly or by the dispatcher's global
** name "Owner.Component" ("DataModule_Library.siLangDispatcher_Main"): the owner is a
** component of the library's application object (a data module or a form), the dispatcher one
** of its components. The name is resolved when the window's translations are first applied,
** so a window may name a dispatcher that is made before the window is.
**
** Linking takes the dispatcher's active language, and every change of the active language
** reaches every linked TsiLang, which writes that language's texts into its window's
** components (captions of controls, forms and menu items; hints of controls). A language
** number outside 1 to NumOfLanguages is taken as it is, without failing; the windows then show
** the texts of language 1, the language in which the windows are designed. A text missing for
** a language also falls back to language 1.
*/
#ifndef TAVRO_SILANG_SILANG_H
#define TAVRO_SILANG_SILANG_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"

class TsiLang;

class TsiLangDispatcher : public TComponent {
public:
    VCL_CLASS(TsiLangDispatcher, TComponent)
    explicit TsiLangDispatcher(TComponent* AOwner);
    ~TsiLangDispatcher() override;

    int NumOfLanguages() const { return FNumOfLanguages; }
    void SetNumOfLanguages(int value);  // at least 1
    // The language names, one a line: line 0 names language 1.
    TStringList* LangNames() const { return FLangNames.get(); }

    int ActiveLanguage() const { return FActiveLanguage; }
    // Any number is taken (see the top of this file); every linked TsiLang follows.
    void SetActiveLanguage(int value);
    // The name of the active language ("" for a number that has no name).
    std::string Language() const;
    // Makes the language of that name (without regard to case) active; an unknown name raises
    // EComponentError.
    void SetLanguage(const std::string& name);

    int LinkCount() const { return static_cast<int>(FLinks.size()); }

    // ---- for TsiLang ----
    void AddLink_(TsiLang* link);
    void RemoveLink_(TsiLang* link);

private:
    int FNumOfLanguages = 1;
    std::unique_ptr<TStringList> FLangNames;
    int FActiveLanguage = 1;
    std::vector<TsiLang*> FLinks;
};

// The global component of that "Owner.Component" name among the components of the library's
// application object, or nullptr.
TComponent* siFindGlobalComponent(const std::string& path);

enum TsiPropKind { siCaption, siHint };

class TsiLang : public TComponent {
public:
    VCL_CLASS(TsiLang, TComponent)
    explicit TsiLang(TComponent* AOwner);
    ~TsiLang() override;

    TsiLangDispatcher* LangDispatcher() const;
    void SetLangDispatcher(TsiLangDispatcher* dispatcher);
    // Links by global name; resolved by Resolve, or on first use.
    const std::string& LangDispatcherName() const { return FDispatcherName; }
    void SetLangDispatcherName(const std::string& path);
    // Resolves the name now and applies the dispatcher's language; raises EComponentError when
    // no such dispatcher exists. Windows call it once their layout is built.
    void Resolve();

    // The language shown: the dispatcher's while linked.
    int ActiveLanguage() const { return FActiveLanguage; }
    void SetActiveLanguage(int value);

    // The texts of a component of the window (its name, or the window's own name for the
    // window) for a property, one per language from language 1.
    void AddTranslation(const std::string& componentName, TsiPropKind kind, std::vector<std::string> texts);
    // The text of a component's property in a language ("" when none is held).
    std::string GetTranslation(const std::string& componentName, TsiPropKind kind, int language) const;

    // Writes the texts of the active language into the window's components.
    void Translate();

    // ---- for the dispatcher ----
    void DispatcherGone_() { FDispatcher = nullptr; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* FindTarget(const std::string& componentName) const;

    TsiLangDispatcher* FDispatcher = nullptr;
    std::string FDispatcherName;
    int FActiveLanguage = 1;
    std::map<std::pair<std::string, int>, std::vector<std::string>> FTexts;  // (name, kind)
    std::vector<std::pair<std::string, int>> FOrder;                         // insertion order
};

#endif  // TAVRO_SILANG_SILANG_H
