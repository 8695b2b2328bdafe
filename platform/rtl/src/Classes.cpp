/*
** Classes.cpp: TObject, TPersistent, TStrings and TStringList.
*/
#include <algorithm>
#include <numeric>

#include "rtl/Classes.h"
#include "rtl/ScopeExit.h"
#include "rtl/SysUtils.h"

TObject::~TObject() = default;

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

// ---- TStrings -------------------------------------------------------------------------------

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

void TStrings::Error(const std::string& message, int data) const {
    (void)data;
    throw EStringListError(message);
}

void ListIndexError(int index) { throw EListError("List index out of bounds (" + IntToStr(index) + ")"); }

void TStrings::IndexError(int index) const { ListIndexError(index); }

int TStrings::Add(const std::string& s) {
    const int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, void* object) {
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& s, void* object) {
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Put(int index, const std::string& s) {
    void* object = GetObject(index);
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    Delete(index);
    InsertObject(index, s, object);
}

void* TStrings::GetObject(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return nullptr;
}

void TStrings::PutObject(int index, void* object) {
    (void)index;
    (void)object;
}

void TStrings::Exchange(int index1, int index2) {
    if (index1 < 0 || index1 >= GetCount()) IndexError(index1);
    if (index2 < 0 || index2 >= GetCount()) IndexError(index2);
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    const std::string s1 = Get(index1);
    void* o1 = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s1);
    PutObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    if (newIndex < 0 || newIndex >= GetCount()) IndexError(newIndex);
    const std::string s = Get(curIndex);
    void* object = GetObject(curIndex);
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

void TStrings::AddStrings(const TStrings& strings) {
    // Reads the source first, so that adding a list to itself doubles it.
    std::vector<std::pair<std::string, void*>> lines;
    for (int i = 0; i < strings.GetCount(); ++i) lines.emplace_back(strings.Get(i), strings.GetObject(i));
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    for (const auto& [s, object] : lines) AddObject(s, object);
}

void TStrings::AddStrings(const std::vector<std::string>& strings) {
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    for (const std::string& s : strings) Add(s);
}

void TStrings::Assign(const TPersistent& source) {
    const auto* strings = dynamic_cast<const TStrings*>(&source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    if (strings == this) return;
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    Clear();
    Delimiter = strings->Delimiter;
    QuoteChar = strings->QuoteChar;
    NameValueSeparator = strings->NameValueSeparator;
    StrictDelimiter = strings->StrictDelimiter;
    AddStrings(*strings);
}

bool TStrings::Equals(const TStrings& strings) const {
    if (GetCount() != strings.GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != strings.Get(i)) return false;
    return true;
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const { return AnsiCompareText(a, b); }

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        const std::string line = Get(i);
        const std::size_t sep = line.find(NameValueSeparator);
        if (sep != std::string::npos && CompareStrings(line.substr(0, sep), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const void* object) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string out;
    for (int i = 0; i < GetCount(); ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

namespace {

// Calls line(start, length) for each line of text, broken at CR LF, CR or LF; a break at its end
// starts no further line.
template <class Line>
void ForEachLine(const std::string& text, Line&& line) {
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t start = p;
        while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
        line(start, p - start);
        if (p < text.size() && text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
    }
}

}  // namespace

void TStrings::SetText(const std::string& text) {
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    Clear();
    ForEachLine(text, [&](std::size_t start, std::size_t length) { Add(text.substr(start, length)); });
}

std::string TStrings::WriteDelimited(char delimiter, char quote, bool strict) const {
    const int count = GetCount();
    if (count == 1 && Get(0).empty()) return std::string(2, quote);
    std::string out;
    for (int i = 0; i < count; ++i) {
        const std::string s = Get(i);
        const bool quoted = std::any_of(s.begin(), s.end(), [&](char c) {
            return c == '\0' || c == quote || c == delimiter || (!strict && IsBlank(c));
        });
        if (i > 0) out += delimiter;
        out += quoted ? AnsiQuotedStr(s, quote) : s;
    }
    return out;
}

void TStrings::ReadDelimited(const std::string& text, char delimiter, char quote, bool strict) {
    BeginUpdate();
    const ScopeExit endUpdate([this] { EndUpdate(); });
    Clear();
    const std::size_t n = text.size();
    std::size_t p = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (p < n && IsBlank(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string item;
        if (text[p] == quote) {
            item = AnsiExtractQuotedStr(text, p, quote);
        } else {
            const std::size_t start = p;
            while (p < n && (strict || !IsBlank(text[p])) && text[p] != delimiter) ++p;
            item = text.substr(start, p - start);
        }
        Add(item);
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            if (p + 1 == n) Add("");  // a final delimiter ends with an empty item
            ++p;
            skipBlanks();
        }
    }
}

std::string TStrings::DelimitedText() const { return WriteDelimited(Delimiter, QuoteChar, StrictDelimiter); }

void TStrings::SetDelimitedText(const std::string& text) { ReadDelimited(text, Delimiter, QuoteChar, StrictDelimiter); }

std::string TStrings::CommaText() const { return WriteDelimited(',', '"', false); }

void TStrings::SetCommaText(const std::string& text) { ReadDelimited(text, ',', '"', false); }

std::string TStrings::Names(int index) const {
    const std::string line = Get(index);
    const std::size_t sep = line.find(NameValueSeparator);
    return sep == std::string::npos ? std::string() : line.substr(0, sep);
}

std::string TStrings::ValueFromIndex(int index) const {
    const std::string line = Get(index);
    const std::size_t sep = line.find(NameValueSeparator);
    return sep == std::string::npos ? std::string() : line.substr(sep + 1);
}

std::string TStrings::Values(const std::string& name) const {
    const int index = IndexOfName(name);
    return index >= 0 ? ValueFromIndex(index) : std::string();
}

void TStrings::SetValues(const std::string& name, const std::string& value) {
    const int index = IndexOfName(name);
    if (!value.empty()) {
        const std::string line = name + NameValueSeparator + value;
        if (index < 0) Add(line);
        else Put(index, line);
    } else if (index >= 0) {
        Delete(index);
    }
}

void TStrings::SetValueFromIndex(int index, const std::string& value) {
    if (!value.empty()) {
        if (index < 0) index = Add("");
        Put(index, Names(index) + NameValueSeparator + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

void TStrings::BeginUpdate() {
    // The state changes while the count is still 0, so the list's OnChanging fires.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool updating) { (void)updating; }

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i) out.push_back(Get(i));
    return out;
}

// ---- TStringList ----------------------------------------------------------------------------

TStringList::~TStringList() = default;

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) Changing();
    else Changed();
}

std::string TStringList::Get(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return FItems[static_cast<std::size_t>(index)].Text;
}

int TStringList::GetCount() const { return static_cast<int>(FItems.size()); }

void* TStringList::GetObject(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::Put(int index, const std::string& s) {
    if (FSorted) Error("Operation not allowed on sorted list", 0);
    if (index < 0 || index >= GetCount()) IndexError(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Text = s;
    Changed();
}

void TStringList::PutObject(int index, void* object) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Object = object;
    Changed();
}

void TStringList::InsertItem(int index, const std::string& s, void* object) {
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, object});
    Changed();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

void TStringList::SetText(const std::string& text) {
    if (FItems.empty()) {
        std::size_t lines = 0;
        ForEachLine(text, [&](std::size_t, std::size_t) { ++lines; });
        FItems.reserve(lines);
    }
    TStrings::SetText(text);
}

int TStringList::AddObject(const std::string& s, void* object) {
    int index = GetCount();
    if (FSorted && Find(s, index)) {
        switch (FDuplicates) {
            case dupIgnore: return index;
            case dupError: Error("String list does not allow duplicates", 0);
            case dupAccept: break;
        }
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Insert(int index, const std::string& s) {
    if (FSorted) Error("Operation not allowed on sorted list", 0);
    if (index < 0 || index > GetCount()) IndexError(index);
    InsertItem(index, s, nullptr);
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2) {
    if (index1 < 0 || index1 >= GetCount()) IndexError(index1);
    if (index2 < 0 || index2 >= GetCount()) IndexError(index2);
    Changing();
    std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
    Changed();
}

int TStringList::IndexOf(const std::string& s) const {
    if (!FSorted) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const std::string& s, int& index) const {
    int lo = 0, hi = GetCount() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(FItems[static_cast<std::size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;  // keep looking left for the first equal line
        }
    }
    index = lo;
    return found;
}

void TStringList::SortItems(const std::function<bool(const Item&, const Item&)>& less) {
    if (FItems.size() < 2) return;
    Changing();
    std::stable_sort(FItems.begin(), FItems.end(), less);
    Changed();
}

void TStringList::Sort() {
    SortItems([this](const Item& a, const Item& b) { return CompareStrings(a.Text, b.Text) < 0; });
}

void TStringList::CustomSort(const std::function<int(TStringList&, int, int)>& compare) {
    if (FItems.size() < 2) return;
    // Sorts positions, so that compare sees the list unchanged while it runs.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> items;
    items.reserve(FItems.size());
    for (int i : order) items.push_back(FItems[static_cast<std::size_t>(i)]);
    Changing();
    FItems = std::move(items);
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (value == FSorted) return;
    if (value) Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == FCaseSensitive) return;
    FCaseSensitive = value;
    if (FSorted) Sort();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}
