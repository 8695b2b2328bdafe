/*
** Tests of the language dispatcher and the translation component of a window.
*/
#include <gtest/gtest.h>

#include "silang/siLang.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// A data module named as a library's, owned by the application, holding the dispatcher.
class SiLangTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();  // the window system's state first: it must outlive the application
        module = new TDataModule(Application);
        module->SetName("DataModule_Teste");
        dispatcher = new TsiLangDispatcher(module);
        dispatcher->SetName("Dispatcher");
        dispatcher->SetNumOfLanguages(3);
        dispatcher->LangNames()->SetText("Portuguese\nSpanish\nEnglish");
    }
    void TearDown() override {
        delete form;
        delete module;
    }
    // A window with its translation component, built as a layout builds it.
    void MakeForm() {
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_Janela");
        form->SetCaption("Janela");
        button = new TButton(form);
        button->SetName("B_Sair");
        button->SetParent(form);
        button->SetCaption("&Sair");
        item = new TMenuItem(form);
        item->SetName("MI_Novo");
        item->Caption = "Novo";
        lang = new TsiLang(form);
        lang->SetName("siLang1");
        lang->AddTranslation("F_Janela", siCaption, {"Janela", "Ventana", "Window"});
        lang->AddTranslation("B_Sair", siCaption, {"&Sair", "&Salir", "E&xit"});
        lang->AddTranslation("B_Sair", siHint, {"Fecha", "", "Closes"});
        lang->AddTranslation("MI_Novo", siCaption, {"Novo", "Nuevo", "New"});
        lang->SetLangDispatcherName("DataModule_Teste.Dispatcher");
        lang->Resolve();
    }
    std::vector<std::string> Texts() const { return {form->Caption(), button->Caption(), button->Hint, item->Caption}; }

    TDataModule* module = nullptr;
    TsiLangDispatcher* dispatcher = nullptr;
    TForm* form = nullptr;
    TButton* button = nullptr;
    TMenuItem* item = nullptr;
    TsiLang* lang = nullptr;
};

using TextList = std::vector<std::string>;

}  // namespace

TEST_F(SiLangTest, AWindowMadeLaterStartsInTheActiveLanguage) {
    dispatcher->SetActiveLanguage(2);
    MakeForm();
    EXPECT_EQ(lang->LangDispatcher(), dispatcher);
    // A text missing for the language falls back to language 1.
    EXPECT_EQ(Texts(), (TextList{"Ventana", "&Salir", "Fecha", "Nuevo"}));
}

TEST_F(SiLangTest, LinkedWindowsFollowTheDispatcher) {
    MakeForm();
    EXPECT_EQ(Texts(), (TextList{"Janela", "&Sair", "Fecha", "Novo"}));
    dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(lang->ActiveLanguage(), 3);
    EXPECT_EQ(Texts(), (TextList{"Window", "E&xit", "Closes", "New"}));
    dispatcher->SetLanguage("spanish");
    EXPECT_EQ(dispatcher->ActiveLanguage(), 2);
    EXPECT_EQ(dispatcher->Language(), "Spanish");
    EXPECT_EQ(Texts()[0], "Ventana");
    EXPECT_THROW(dispatcher->SetLanguage("Klingon"), EComponentError);
}

TEST_F(SiLangTest, ALanguageOutsideTheDispatchersIsTakenAndShowsTheDesignTexts) {
    MakeForm();
    dispatcher->SetActiveLanguage(3);
    for (int language : {7, 0, -1, 4}) {
        dispatcher->SetActiveLanguage(language);
        EXPECT_EQ(dispatcher->ActiveLanguage(), language);
        EXPECT_EQ(dispatcher->Language(), "");
        EXPECT_EQ(Texts(), (TextList{"Janela", "&Sair", "Fecha", "Novo"})) << language;
    }
}

TEST_F(SiLangTest, AnUnknownDispatcherNameIsAnError) {
    auto* other = TComponent::Create<TForm>(nullptr);
    auto* lang2 = new TsiLang(other);
    lang2->SetName("siLang1");
    for (const char* name : {"DataModule_Teste.Outro", "Nenhum.Dispatcher", "DataModule_Teste"}) {
        lang2->SetLangDispatcherName(name);
        EXPECT_THROW(lang2->Resolve(), EComponentError) << name;
        EXPECT_EQ(lang2->LangDispatcher(), nullptr);
    }
    delete other;
}

TEST_F(SiLangTest, FreeingEitherSideUnlinks) {
    MakeForm();
    EXPECT_EQ(dispatcher->LinkCount(), 1);
    delete form;
    form = nullptr;
    EXPECT_EQ(dispatcher->LinkCount(), 0);
    MakeForm();
    delete module;
    module = nullptr;
    EXPECT_EQ(lang->LangDispatcher(), nullptr);
    lang->SetActiveLanguage(2);  // on its own it still translates
    EXPECT_EQ(Texts()[0], "Ventana");
}
