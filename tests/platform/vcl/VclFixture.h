/*
** Shared fixture of the class library's tests: a clean window system log per test, no
** exception handler installed, and every form made by a test freed at its end.
*/
#ifndef TAVRO_TESTS_PLATFORM_VCL_VCLFIXTURE_H
#define TAVRO_TESTS_PLATFORM_VCL_VCLFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Vcl.h"
#include "ws/Automation.h"

class VclTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        Application->OnException = nullptr;
    }
    void TearDown() override {
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
        forms.clear();
        ws_process_messages();
        Application->OnException = nullptr;
    }
    // A form owned by the test (freed in TearDown).
    template <class T = TForm>
    T* MakeForm(const std::string& name) {
        T* f = TComponent::Create<T>(nullptr);
        f->SetName(name);
        forms.push_back(f);
        return f;
    }
    template <class T>
    T* Add(TWinControl* parent, const std::string& name) {
        T* c = new T(GetParentForm(parent) ? static_cast<TComponent*>(GetParentForm(parent)) : parent);
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }
    // Left, top, width and height of the control's window, as the window system holds them.
    static std::vector<int> WindowBounds(TControl* control) {
        int left = 0, top = 0, width = 0, height = 0;
        ws_get_bounds(control->Handle(), &left, &top, &width, &height);
        return {left, top, width, height};
    }
    std::vector<std::string> log;
    std::vector<TComponent*> forms;
};

#endif  // TAVRO_TESTS_PLATFORM_VCL_VCLFIXTURE_H
