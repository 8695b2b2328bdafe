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

void TComponentRefs::reserve(std::size_t room) {
    if (room <= (FBlock ? FBlock->Room : 0)) return;
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + room * sizeof(TComponent*)));
    block->Count = static_cast<std::uint32_t>(size());
    block->Room = static_cast<std::uint32_t>(room);
    if (FBlock) std::copy(begin(), end(), block->Items());
    ::operator delete(FBlock);
    FBlock = block;
}

void TComponentRefs::push_back(TComponent* component) {
    const std::size_t count = size();
    // The heap's smallest block has room for two.
    if (count == (FBlock ? FBlock->Room : 0)) reserve(count ? 2 * count : 2);
    FBlock->Items()[count] = component;
    ++FBlock->Count;
}

void TComponentRefs::erase(std::size_t index) {
    TComponent** items = FBlock->Items();
    std::copy(items + index + 1, items + FBlock->Count, items + index);
    --FBlock->Count;
}

void TComponentRefs::remove(TComponent* component) {
    if (!FBlock) return;
    TComponent** items = FBlock->Items();
    FBlock->Count = static_cast<std::uint32_t>(std::remove(items, items + FBlock->Count, component) - items);
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Reached directly only for components not freed through delete (e.g. on the stack).
    if (!FContentsDestroyed) {
        FDestroying = true;
        TComponent::DestroyContents();
    }
    TComponentRefs notifies;
    notifies.swap(FFreeNotifies);
    for (TComponent* c : notifies) {
        c->FFreeNotifies.remove(this);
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
    for (std::size_t i = FComponents.size(); i-- > 0;) {
        if (FComponents[i] == component) {
            FComponents.erase(i);
            component->FOwner = nullptr;
            return;
        }
    }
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
    FFreeNotifies.remove(component);
    component->FFreeNotifies.remove(this);
}

void TComponent::Notification(TComponent*, TOperation) {}
