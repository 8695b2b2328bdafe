/*
** rtl/Classes.h: TObject, TPersistent, TStrings, TStringList and TComponent, with the VCL's
** behaviour.
**
** TStrings is the abstract list of lines that memo and list controls and TQuery.SQL expose;
** TStringList is the list that stores its lines. Both give the VCL's texts: Text (each line
** followed by CR LF), CommaText and DelimitedText (quoting as the VCL writes and reads it),
** name=value lines. Names and lines compare without regard to case (AnsiCompareText) unless
** CaseSensitive is set. A line index outside 0..Count-1 raises EListError
** "List index out of bounds (<index>)".
**
** A TStringList's OnChanging and OnChange fire around every change. Between BeginUpdate and
** EndUpdate they stay silent; as in the VCL, the outermost BeginUpdate fires OnChanging and the
** outermost EndUpdate fires OnChange.
**
** TComponent is the ownership tree that windows, controls and data-access objects live in. A
** component created with an owner is freed by that owner, last created first; freeing a
** component removes it from its owner. Freeing goes through `delete` as usual; a destroying
** operator delete first runs BeforeDestruction (where a form raises OnDestroy) and
** DestroyContents (child controls, then owned components) while the whole object is still
** alive, and only then the C++ destructors: a handler never sees a half-destroyed object.
** Components that run a create handler (forms, data modules) are made with
** TComponent::Create<T>(owner...) (or Application->CreateForm), which calls AfterConstruction
** once the most derived constructor has finished, as the VCL does after loading a layout.
*/
#ifndef TAVRO_RTL_CLASSES_H
#define TAVRO_RTL_CLASSES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"

class TObject {
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual std::string ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// An event property that costs one pointer while no handler is set (a std::function costs its
// full size in every object, set or not), for the many events of the many objects that never
// get a handler. Set, tested, called, copied and cleared as a std::function is, and taken as
// one where one is initialised from it (a parameter, `std::function<...> f = event`). A
// std::function assigned an event, or constructed from one with parentheses, holds the event
// itself and is set whether the event is or not: an event kept aside is kept as a TEvent.
template <class Signature>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent>>>
    TEvent(F&& handler) {
        Set(std::forward<F>(handler));
    }
    TEvent(const TEvent& other) : FHandler(other.FHandler ? new Function(*other.FHandler) : nullptr) {}
    TEvent(TEvent&& other) noexcept : FHandler(std::exchange(other.FHandler, nullptr)) {}
    ~TEvent() { delete FHandler; }

    TEvent& operator=(const TEvent& other) {
        if (this != &other) TEvent(other).Swap(*this);
        return *this;
    }
    TEvent& operator=(TEvent&& other) noexcept {
        TEvent(std::move(other)).Swap(*this);
        return *this;
    }
    TEvent& operator=(std::nullptr_t) {
        TEvent().Swap(*this);
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent>>>
    TEvent& operator=(F&& handler) {
        TEvent(std::forward<F>(handler)).Swap(*this);
        return *this;
    }

    explicit operator bool() const { return FHandler != nullptr; }
    friend bool operator==(const TEvent& event, std::nullptr_t) { return !event; }
    // Calling an event without a handler raises std::bad_function_call, as a std::function does.
    R operator()(Args... args) const {
        if (!FHandler) throw std::bad_function_call();
        return (*FHandler)(std::forward<Args>(args)...);
    }
    // As the exact conversions (and no templates), these are the ones a copy-initialisation of a
    // std::function takes, rather than the std::function's constructor that would wrap the event
    // itself (and make a std::function that is set of an event that is not).
    operator Function() & { return FHandler ? *FHandler : Function(); }
    operator Function() const& { return FHandler ? *FHandler : Function(); }
    operator Function() && {
        TEvent taken(std::move(*this));
        return taken.FHandler ? std::move(*taken.FHandler) : Function();
    }

private:
    template <class F>
    void Set(F&& handler) {
        Function function(std::forward<F>(handler));
        if (function) FHandler = new Function(std::move(function));
    }
    void Swap(TEvent& other) noexcept { std::swap(FHandler, other.FHandler); }
    Function* FHandler = nullptr;
};

class TPersistent : public TObject {
public:
    std::string ClassName() const override { return "TPersistent"; }
    // Copies source into this; the base raises EConvertError "Cannot assign a <source class>
    // to a <this class>".
    virtual void Assign(const TPersistent& source);
};

// Raises EListError "List index out of bounds (<index>)", as every indexed list of the VCL does.
[[noreturn]] void ListIndexError(int index);

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
public:
    std::string ClassName() const override { return "TStrings"; }

    int Count() const { return GetCount(); }
    std::string Strings(int index) const { return Get(index); }
    std::string operator[](int index) const { return Get(index); }
    void SetStrings(int index, const std::string& s) { Put(index, s); }
    void* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, void* object) { PutObject(index, object); }

    virtual int Add(const std::string& s);
    virtual int AddObject(const std::string& s, void* object);
    virtual void Insert(int index, const std::string& s) = 0;
    void InsertObject(int index, const std::string& s, void* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    void Append(const std::string& s) { Add(s); }
    void AddStrings(const TStrings& strings);
    void AddStrings(const std::vector<std::string>& strings);
    // A TStrings source: its lines, objects, Delimiter, QuoteChar, NameValueSeparator and
    // StrictDelimiter (as the VCL copies them).
    void Assign(const TPersistent& source) override;
    bool Equals(const TStrings& strings) const;  // same lines, case-sensitive

    // Index of the first line equal to s (case as CompareStrings), -1 when none.
    virtual int IndexOf(const std::string& s) const;
    int IndexOfName(const std::string& name) const;
    int IndexOfObject(const void* object) const;

    // Lines, each followed by CR LF; setting splits on CR LF, LF or CR (a final line break
    // adds no empty line).
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // Lines separated by commas, quoted by '"' when they hold a blank, a control character, a
    // comma or a quote (inner quotes doubled); a list of one empty line is "\"\"". Setting
    // splits on commas and blanks outside quotes.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);
    // As CommaText with Delimiter and QuoteChar; with StrictDelimiter only the delimiter
    // separates and blanks are kept (and need no quotes).
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& text);

    // name=value lines (NameValueSeparator). Names(i) and ValueFromIndex(i) are "" for a line
    // without separator.
    std::string Names(int index) const;
    std::string Values(const std::string& name) const;  // "" when no such name
    // Sets the value of name (adds the line when new); an empty value deletes the line.
    void SetValues(const std::string& name, const std::string& value);
    std::string ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const std::string& value);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    std::vector<std::string> ToVector() const;

    char Delimiter = ',';
    char QuoteChar = '"';
    char NameValueSeparator = '=';
    bool StrictDelimiter = false;

protected:
    virtual std::string Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Put(int index, const std::string& s);
    virtual void* GetObject(int index) const;
    virtual void PutObject(int index, void* object);
    // Called when the update count goes from 0 to 1 (updating true) and back (false).
    virtual void SetUpdateState(bool updating);
    // Compares two lines or names as IndexOf and IndexOfName do; the base: AnsiCompareText.
    virtual int CompareStrings(const std::string& a, const std::string& b) const;
    [[noreturn]] void Error(const std::string& message, int data) const;
    [[noreturn]] void IndexError(int index) const;

private:
    std::string WriteDelimited(char delimiter, char quote, bool strict) const;
    void ReadDelimited(const std::string& text, char delimiter, char quote, bool strict);

    int FUpdateCount = 0;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;
    std::string ClassName() const override { return "TStringList"; }

    // On a sorted list Add puts s in its place (Duplicates decides about an equal line:
    // dupIgnore returns the existing index, dupError raises EStringListError "String list does
    // not allow duplicates") and Insert raises EStringListError "Operation not allowed on
    // sorted list".
    int Add(const std::string& s) override;
    int AddObject(const std::string& s, void* object) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const std::string& s) const override;
    // As TStrings::SetText; an empty list makes room for all the lines at once.
    void SetText(const std::string& text) override;

    // Binary search of a sorted list: true when found; index is where s is or belongs.
    bool Find(const std::string& s, int& index) const;
    virtual void Sort();
    // Sorts with compare(list, i, j) < 0 meaning line i goes before line j.
    void CustomSort(const std::function<int(TStringList& list, int index1, int index2)>& compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);  // sorting now when it becomes true
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);  // re-sorts a sorted list

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    std::string Get(int index) const override;
    int GetCount() const override;
    void Put(int index, const std::string& s) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void SetUpdateState(bool updating) override;
    int CompareStrings(const std::string& a, const std::string& b) const override;
    virtual void Changing();
    virtual void Changed();

private:
    struct Item {
        std::string Text;
        void* Object = nullptr;
    };
    void InsertItem(int index, const std::string& s, void* object);
    void SortItems(const std::function<bool(const Item&, const Item&)>& less);

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

// ---- components -----------------------------------------------------------------------------

TAVRO_RTL_EXCEPTION(EComponentError, Exception);

// Declares ClassName and InheritsFrom of a class derived from Base (inside the class body).
#define VCL_CLASS(Name, Base)                                                                                          \
    std::string ClassName() const override { return #Name; }                                                           \
    bool InheritsFrom(std::string_view className) const override {                                                     \
        return className == #Name || Base::InheritsFrom(className);                                                    \
    }

enum TOperation { opInsert, opRemove };

class TComponent;

// The components a component owns or hears of as they are freed: most own none and hear of
// none, so the list costs one pointer until its first; its count, room and items then sit in
// one block.
class TComponentRefs {
public:
    TComponentRefs() = default;
    TComponentRefs(const TComponentRefs&) = delete;
    TComponentRefs& operator=(const TComponentRefs&) = delete;
    ~TComponentRefs() { ::operator delete(FBlock); }

    std::size_t size() const { return FBlock ? FBlock->Count : 0; }
    bool empty() const { return size() == 0; }
    TComponent* const* begin() const { return FBlock ? FBlock->Items() : nullptr; }
    TComponent* const* end() const { return begin() + size(); }
    TComponent* operator[](std::size_t index) const { return begin()[index]; }
    TComponent* back() const { return end()[-1]; }
    void reserve(std::size_t room);
    void push_back(TComponent* component);
    // Takes out the item at index, the later ones moving up.
    void erase(std::size_t index);
    // Takes out every item that is component.
    void remove(TComponent* component);
    void swap(TComponentRefs& other) noexcept { std::swap(FBlock, other.FBlock); }

private:
    struct Block {
        std::uint32_t Count, Room;
        TComponent** Items() { return reinterpret_cast<TComponent**>(this + 1); }
    };
    Block* FBlock = nullptr;
};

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
    // Asks to be told (Notification with opRemove) when component is freed; the link goes both
    // ways, so component is told in turn when this one is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    int Tag = 0;

protected:
    virtual void Notification(TComponent* component, TOperation operation);

private:
    TComponent* FOwner = nullptr;
    TComponentRefs FComponents;
    TComponentRefs FFreeNotifies;
    std::string FName;
    bool FDestroying = false;
    bool FContentsDestroyed = false;
};

#endif  // TAVRO_RTL_CLASSES_H
