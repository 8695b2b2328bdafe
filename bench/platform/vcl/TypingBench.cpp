/*
** TypingBench: the cost of one typed key (through the window system, as a user types) in an
** edit box and in a word-wrapped memo already holding 1 000, 10 000 or 100 000 characters, the
** caret at the end. A key should cost the same whatever the length of the text.
*/
#include <benchmark/benchmark.h>

#include <string>

#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

// A shown form holding one control of type T with `length` characters, focused, caret at the end.
template <class T>
struct TypingForm {
    TForm* form;
    T* box;
    explicit TypingForm(int length) {
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_Typing");
        box = new T(form);
        box->SetName("Box");
        box->SetParent(form);
        box->SetBounds(8, 8, 400, 200);
        // Words and line breaks as a criterion or a note has them.
        std::string text;
        while ((int)text.size() < length) text += (text.size() % 70 < 6 ? "\r\n" : "palavra ");
        text.resize(length);
        box->SetText(text);
        form->Show();
        box->SetFocus();
        box->SetSelStart(length);
    }
    ~TypingForm() {
        delete form;
        ws_process_messages();
    }
};

template <class T>
void TypeKey(benchmark::State& state) {
    const int length = (int)state.range(0);
    TypingForm<T> f(length);
    int typed = 0;
    for (auto _ : state) {
        ui::Type("x");
        // Keep the length as set: every 64 keys, take them back off with one selection.
        if (++typed == 64) {
            state.PauseTiming();
            f.box->SetSelStart(length);
            f.box->SetSelLength(typed);
            f.box->ClearSelection();
            typed = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel("per key");
}

BENCHMARK(TypeKey<TEdit>)->Name("EditKey")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeKey<TMemo>)->Name("MemoKey")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
