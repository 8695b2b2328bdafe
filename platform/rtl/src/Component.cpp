/*
** Component.cpp: TComponent ownership, names and free notifications.
*/
#include "rtl/Classes.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace {

// SameText of two names, read from their ends: names of one owner mostly differ in length or
// in the number they end with.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = a.size(); i-- > 0;) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        const unsigned char lower = x | 0x20;
        if (lower != (y | 0x20) || lower < 'a' || lower > 'z') return false;
    }
    return true;
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Reached directly only for components not freed through delete (e.g. on the stack).
    if (!FContentsDestroyed) {
        FDestroying = true;
        TComponent::DestroyContents();
    }
    std::vector<TComponent*> notifies;
    notifies.swap(FFreeNotifies);
    for (TComponent* c : notifies) {
        auto& back = c->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        c->Notification(this, opRemove);
    }
    if (TComponent* owner = FOwner) {
        owner->RemoveComponent(this);
        owner->Notification(this, opRemove);
    }
}

bool TComponent::InheritsFrom(std::string_view className) const {
    return className == "TComponent" || className == "TPersistent" || className == "TObject";
}

void TComponent::BeforeDestruction() { FDestroying = true; }

void TComponent::DestroyContents() {
    FContentsDestroyed = true;
    DestroyComponents();
}

void TComponent::operator delete(TComponent* p, std::destroying_delete_t) {
    void* memory = dynamic_cast<void*>(p);
    p->BeforeDestruction();
    p->DestroyContents();
    p->~TComponent();
    ::operator delete(memory);
}

void* TComponent::operator new(std::size_t size) { return ::operator new(size); }

void TComponent::operator delete(void* p) { ::operator delete(p); }

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= (int)FComponents.size()) ListIndexError(index);
    return FComponents[index];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& c = FOwner->FComponents;
    auto it = std::find(c.begin(), c.end(), this);
    return it == c.end() ? -1 : (int)(it - c.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameName(c->FName, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component) return;
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EComponentError("A component named " + component->FName + " already exists");
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    // An owner mostly owns several: room for a few at once spares the first regrowths.
    if (FComponents.empty()) FComponents.reserve(8);
    FComponents.push_back(component);
    component->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* component) {
    // Sought from the end: an owner frees its components last first.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (it == FComponents.rend()) return;
    FComponents.erase(std::next(it).base());
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        delete last;  // removes itself from this owner
    }
}

void TComponent::SetName(const std::string& name) {
    if (name == FName) return;
    if (FOwner && !name.empty()) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this) throw EComponentError("A component named " + name + " already exists");
    }
    FName = name;
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    auto& a = FFreeNotifies;
    a.erase(std::remove(a.begin(), a.end(), component), a.end());
    auto& b = component->FFreeNotifies;
    b.erase(std::remove(b.begin(), b.end(), this), b.end());
}

void TComponent::Notification(TComponent*, TOperation) {}
