/*
** Alignment on a form never shown: the form and what is on it have no windows, and their layouts
** wait until they are needed. Whatever runs of changes come between, the bounds read are those a
** form with windows (which lays its controls out at each change) reads, and the windows made when
** the form shows have them.
*/
#include <functional>
#include <string>
#include <vector>

#include "VclFixture.h"

namespace {

struct Layout {
    TForm* form = nullptr;
    TPanel *top = nullptr, *inner = nullptr, *bottom = nullptr, *left = nullptr, *client = nullptr;
    TEdit* edit = nullptr;
    TPageControl* pages = nullptr;
    TTabSheet *first = nullptr, *second = nullptr;
    std::vector<TControl*> Controls() const { return {top, inner, bottom, left, client, edit, pages, first, second}; }
};

class AlignTest : public VclTest {
protected:
    Layout Make(const std::string& name) {
        Layout l;
        l.form = MakeForm(name);
        l.form->SetBounds(0, 0, 400, 300);
        return l;
    }
    template <class T>
    T* Aligned(TWinControl* parent, const std::string& name, TAlign align) {
        T* c = Add<T>(parent, name);
        c->SetAlign(align);
        return c;
    }
    static std::vector<std::vector<int>> Places(const Layout& l) {
        std::vector<std::vector<int>> places;
        for (const TControl* c : l.Controls()) places.push_back({c->Left(), c->Top(), c->Width(), c->Height()});
        return places;
    }
};

TEST_F(AlignTest, AFormWithoutWindowsReadsTheBoundsAFormLayingItsControlsOutAtEachChangeReads) {
    Layout shown = Make("F_Shown"), hidden = Make("F_Hidden");
    shown.form->Show();
    const struct Step {
        const char* what;
        std::function<void(Layout&)> change;
    } steps[] = {
        {"panels aligned on every side, nested ones, an edit and a page control with two pages",
         [this](Layout& l) {
             l.top = Aligned<TPanel>(l.form, "Top", alTop);
             l.top->SetHeight(40);
             l.inner = Aligned<TPanel>(l.top, "Inner", alRight);
             l.inner->SetWidth(50);
             l.edit = Add<TEdit>(l.top, "Edit");
             l.edit->SetBounds(8, 8, 120, 21);
             l.bottom = Aligned<TPanel>(l.form, "Bottom", alBottom);
             l.bottom->SetHeight(30);
             l.left = Aligned<TPanel>(l.form, "Left", alLeft);
             l.left->SetWidth(150);
             l.client = Aligned<TPanel>(l.form, "Client", alClient);
             l.pages = Aligned<TPageControl>(l.left, "Pages", alClient);
             for (TTabSheet** page : {&l.first, &l.second}) {
                 *page = Add<TTabSheet>(l.pages, page == &l.first ? "First" : "Second");
                 (*page)->SetPageControl(l.pages);
             }
         }},
        {"the form resized, then the top panel made higher",
         [](Layout& l) {
             l.form->SetBounds(0, 0, 500, 350);
             l.top->SetHeight(50);
         }},
        {"the form narrowed, then the left panel aligned to the right",
         [](Layout& l) {
             l.form->SetWidth(450);
             l.left->SetAlign(alRight);
         }},
        {"the bottom panel made higher, then the client panel hidden",
         [](Layout& l) {
             l.bottom->SetHeight(45);
             l.client->Hide();
         }},
        {"the form made lower, then the bottom panel aligned no more",
         [](Layout& l) {
             l.form->SetHeight(320);
             l.bottom->SetAlign(alNone);
         }},
        {"the form widened, then the inner panel put on the client panel and the client shown",
         [](Layout& l) {
             l.form->SetWidth(520);
             l.inner->SetParent(l.client);
             l.client->Show();
         }},
        {"the form made higher, then the page control's font enlarged (the tabs grow, the pages stay)",
         [](Layout& l) {
             l.form->SetHeight(360);
             l.pages->Font()->SetSize(14);
         }},
        {"the form resized, then a page made lower by its own code",
         [](Layout& l) {
             l.form->SetBounds(0, 0, 540, 380);
             l.second->SetHeight(100);
         }},
        {"the form font enlarged, then the left panel narrowed",
         [](Layout& l) {
             l.form->Font()->SetSize(12);
             l.left->SetWidth(120);
         }},
    };
    for (const Step& step : steps) {
        step.change(shown);
        step.change(hidden);
        EXPECT_FALSE(hidden.top->HandleAllocated()) << step.what;
        EXPECT_EQ(Places(hidden), Places(shown)) << step.what;
    }
    // The windows made as the form shows have the bounds of layouts left waiting until then.
    for (Layout* l : {&shown, &hidden}) {
        l->inner->SetWidth(70);
        l->form->SetWidth(480);
    }
    hidden.form->Show();
    const auto laidOut = Places(shown);
    for (size_t i = 0; i < laidOut.size(); ++i)
        EXPECT_EQ(WindowBounds(hidden.Controls()[i]), laidOut[i]) << hidden.Controls()[i]->Name();
    EXPECT_EQ(Places(hidden), laidOut);
}

}  // namespace
