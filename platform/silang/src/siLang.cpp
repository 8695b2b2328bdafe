/*
** siLang.cpp: the language dispatcher, the global-name lookup and the translation component.
*/
#include "silang/siLang.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// ---- TsiLangDispatcher ----------------------------------------------------------------------

TsiLangDispatcher::TsiLangDispatcher(TComponent* AOwner)
    : TComponent(AOwner), FLangNames(std::make_unique<TStringList>()) {}

TsiLangDispatcher::~TsiLangDispatcher() {
    for (TsiLang* link : FLinks) link->DispatcherGone_();
}

void TsiLangDispatcher::SetNumOfLanguages(int value) { FNumOfLanguages = std::max(1, value); }

void TsiLangDispatcher::SetActiveLanguage(int value) {
    FActiveLanguage = value;
    // A window may go away while another one translates (a handler freeing it): walk a copy.
    const std::vector<TsiLang*> links = FLinks;
    for (TsiLang* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->SetActiveLanguage(value);
    }
}

std::string TsiLangDispatcher::Language() const {
    if (FActiveLanguage < 1 || FActiveLanguage > FLangNames->Count()) return {};
    return FLangNames->Strings(FActiveLanguage - 1);
}

void TsiLangDispatcher::SetLanguage(const std::string& name) {
    for (int i = 0; i < FLangNames->Count(); ++i) {
        if (AnsiSameText(FLangNames->Strings(i), name)) {
            SetActiveLanguage(i + 1);
            return;
        }
    }
    throw EComponentError("Language '" + name + "' not found");
}

void TsiLangDispatcher::AddLink_(TsiLang* link) {
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TsiLangDispatcher::RemoveLink_(TsiLang* link) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

// ---- global names -----------------------------------------------------------------------------

TComponent* siFindGlobalComponent(const std::string& path) {
    const std::size_t dot = path.find('.');
    TComponent* owner = Application->FindComponent(path.substr(0, dot));
    if (!owner || dot == std::string::npos) return owner;
    return owner->FindComponent(path.substr(dot + 1));
}

// ---- TsiLang --------------------------------------------------------------------------------

TsiLang::TsiLang(TComponent* AOwner) : TComponent(AOwner) {}

TsiLang::~TsiLang() {
    if (FDispatcher) {
        FDispatcher->RemoveLink_(this);
        FDispatcher->RemoveFreeNotification(this);
    }
}

TsiLangDispatcher* TsiLang::LangDispatcher() const { return FDispatcher; }

void TsiLang::SetLangDispatcher(TsiLangDispatcher* dispatcher) {
    if (dispatcher == FDispatcher) return;
    if (FDispatcher) {
        FDispatcher->RemoveLink_(this);
        FDispatcher->RemoveFreeNotification(this);
    }
    FDispatcher = dispatcher;
    if (FDispatcher) {
        FDispatcher->AddLink_(this);
        FDispatcher->FreeNotification(this);
        SetActiveLanguage(FDispatcher->ActiveLanguage());
    }
}

void TsiLang::SetLangDispatcherName(const std::string& path) { FDispatcherName = path; }

void TsiLang::Resolve() {
    if (FDispatcherName.empty()) {
        Translate();
        return;
    }
    auto* dispatcher = dynamic_cast<TsiLangDispatcher*>(siFindGlobalComponent(FDispatcherName));
    if (!dispatcher) throw EComponentError(Name() + ": language dispatcher '" + FDispatcherName + "' not found");
    if (dispatcher == FDispatcher) {
        Translate();
        return;
    }
    SetLangDispatcher(dispatcher);
}

void TsiLang::SetActiveLanguage(int value) {
    FActiveLanguage = value;
    Translate();
}

void TsiLang::AddTranslation(const std::string& componentName, TsiPropKind kind, std::vector<std::string> texts) {
    const auto key = std::make_pair(componentName, static_cast<int>(kind));
    if (FTexts.find(key) == FTexts.end()) FOrder.push_back(key);
    FTexts[key] = std::move(texts);
}

std::string TsiLang::GetTranslation(const std::string& componentName, TsiPropKind kind, int language) const {
    auto it = FTexts.find(std::make_pair(componentName, static_cast<int>(kind)));
    if (it == FTexts.end() || language < 1 || language > static_cast<int>(it->second.size())) return {};
    return it->second[static_cast<std::size_t>(language - 1)];
}

TComponent* TsiLang::FindTarget(const std::string& componentName) const {
    TComponent* window = Owner();
    if (!window) return nullptr;
    if (SameText(window->Name(), componentName)) return window;
    return window->FindComponent(componentName);
}

void TsiLang::Translate() {
    const int languages = FDispatcher ? FDispatcher->NumOfLanguages() : 0;
    for (const auto& key : FOrder) {
        const std::vector<std::string>& texts = FTexts.at(key);
        if (texts.empty()) continue;
        const bool known = FActiveLanguage >= 1 && (languages == 0 || FActiveLanguage <= languages) &&
                           FActiveLanguage <= static_cast<int>(texts.size()) &&
                           !texts[static_cast<std::size_t>(FActiveLanguage - 1)].empty();
        const std::string& text = known ? texts[static_cast<std::size_t>(FActiveLanguage - 1)] : texts[0];
        TComponent* target = FindTarget(key.first);
        if (!target) continue;
        if (auto* item = dynamic_cast<TMenuItem*>(target)) {
            if (key.second == siCaption) item->Caption = text;
        } else if (auto* control = dynamic_cast<TControl*>(target)) {
            if (key.second == siCaption) control->SetCaption(text);
            else control->Hint = text;
        }
    }
}

void TsiLang::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDispatcher) FDispatcher = nullptr;
}
