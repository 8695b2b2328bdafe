/*
** The pop-up menus of the four search windows: in each, the grid's (and window's) menu with the
** search (F3), a line, OK (Enter) and Cancela (Esc), and the search bar's menu with the find
** (Enter), by the names, captions and shortcuts each window has always had, on the controls
** that show them.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "PesquisaFixture.h"
#include "vcl/Menus.h"

using fwtest::PesquisaTest;
using Linhas = std::vector<std::string>;

namespace {

// Every pop-up menu of the window, an item a line ("menu: name caption shortcut"), then every
// control that shows one ("control -> menu").
Linhas Menus(const TForm* janela) {
    Linhas linhas;
    for (int i = 0; i < janela->ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TPopupMenu*>(janela->Components(i)))
            for (int n = 0; n < menu->Items()->Count(); ++n) {
                const TMenuItem* item = menu->Items()->Items(n);
                linhas.push_back(menu->Name() + ": " + item->Name() + " " + item->Caption + " " +
                                 ShortCutToText(item->ShortCut));
            }
    if (janela->PopupMenu()) linhas.push_back(janela->Name() + " -> " + janela->PopupMenu()->Name());
    for (int i = 0; i < janela->ComponentCount(); ++i)
        if (auto* controle = dynamic_cast<TControl*>(janela->Components(i)))
            if (controle->PopupMenu()) linhas.push_back(controle->Name() + " -> " + controle->PopupMenu()->Name());
    return linhas;
}

}  // namespace

TEST_F(PesquisaTest, EachSearchWindowKeepsTheNamesCaptionsAndShortcutsOfItsMenus) {
    const struct {
        const TForm* janela;
        Linhas menus;
    } casos[] = {
        {F_PesquisaGlobal,
         {"PopupMenu1: Pesquisar1 &Pesquisar F3", "PopupMenu1: N1 - ", "PopupMenu1: OK1 OK Enter",
          "PopupMenu1: Cancela1 Cancela Esc", "PopupMenu2: Pesquisar2 &Localizar Enter", "Panel1 -> PopupMenu2",
          "DBGrid1 -> PopupMenu1"}},
        {F_PesquisaGlobal2,
         {"PopupMenu1: Pesquisar1 &Pesquisar F3", "PopupMenu1: N1 - ", "PopupMenu1: OK1 OK Enter",
          "PopupMenu1: Cancela1 Cancela Esc", "PopupMenu2: Localizar1 &Localizar Enter",
          "F_PesquisaGlobal2 -> PopupMenu1", "Panel1 -> PopupMenu2", "DBGrid1 -> PopupMenu1"}},
        {F_PesquisaGlobal5,
         {"PopupMenu1: Pesquisar1 &Localizar F3", "PopupMenu1: N1 - ", "PopupMenu1: OK1 OK Enter",
          "PopupMenu1: Cancela1 Cancela Esc", "PopupMenu2: Localizar1 Localizar Enter",
          "F_PesquisaGlobal5 -> PopupMenu1", "Word_Search -> PopupMenu2", "DBGrid1 -> PopupMenu1"}},
        {F_PesquisaGlobal5Report,
         {"PopupMenu1: Pesquisar1 &Localizar F3", "PopupMenu1: N1 - ", "PopupMenu1: OK1 OK Enter",
          "PopupMenu1: Cancela1 Cancela Esc", "PopupMenu2: Localizar1 Localizar Enter",
          "F_PesquisaGlobal5Report -> PopupMenu1", "Word_Search -> PopupMenu2"}},
    };
    for (const auto& c : casos) {
        ASSERT_NE(c.janela, nullptr);
        EXPECT_EQ(Menus(c.janela), c.menus) << c.janela->Name();
    }
}
