/*
** vcl/Classes.h: TComponent, the ownership tree every window, control and data object lives in.
**
** A component created with an owner is freed by that owner, last created first; freeing a
** component removes it from its owner. Freeing goes through `delete` as usual; a destroying
** operator delete first runs BeforeDestruction (where a form raises OnDestroy) and
** DestroyContents (child controls, then owned components) while the whole object is still
** alive, and only then the C++ destructors: a handler never sees a half-destroyed object.
**
** Components that run a create handler (forms, data modules) are made with
** TComponent::Create<T>(owner...) or Application->CreateForm, which call AfterConstruction
** once the most derived constructor has finished, as the VCL does after loading a layout.
*/
#ifndef TAVRO_VCL_CLASSES_H
#define TAVRO_VCL_CLASSES_H

#include <functional>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

TAVRO_RTL_EXCEPTION(EComponentError, Exception);

// Declares ClassName and InheritsFrom of a class derived from Base (inside the class body).
#define VCL_CLASS(Name, Base)                                                          \
    std::string ClassName() const override { return #Name; }                          \
    bool InheritsFrom(std::string_view className) const override {                    \
        return className == #Name || Base::InheritsFrom(className);                    \
    }

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    std::string ClassName() const override { return "TComponent"; }
    // Whether this object's class is className or derives from it (class names as the VCL's).
    virtual bool InheritsFrom(std::string_view className) const;

    // Makes a component and runs its AfterConstruction (create handlers).
    template <class T, class... Args>
    static T* Create(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        object->AfterConstruction();
        return object;
    }
    // Runs after the most derived constructor: forms and data modules raise OnCreate here.
    virtual void AfterConstruction() {}
    // Runs first when the component is freed, with the whole object alive.
    virtual void BeforeDestruction();
    // Frees what the component holds (child controls, owned components), still whole.
    virtual void DestroyContents();

    static void operator delete(TComponent* p, std::destroying_delete_t);
    // The matching allocation, the cleanup of a constructor that fails, and placement.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return (int)FComponents.size(); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (without regard to case), or nullptr.
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();

    const std::string& Name() const { return FName; }
    // Names are unique among the components of one owner (without regard to case).
    virtual void SetName(const std::string& name);

    bool Destroying() const { return FDestroying; }  // csDestroying
    // Asks to be told (Notification with opRemove) when component is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    int Tag = 0;

protected:
    virtual void Notification(TComponent* component, TOperation operation);

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::string FName;
    bool FDestroying = false;
    bool FContentsDestroyed = false;
};

#endif
