/*
** rtl/Classes.h: TObject, TPersistent, TStrings and TStringList, with the VCL's behaviour.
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
*/
#ifndef TAVRO_RTL_CLASSES_H
#define TAVRO_RTL_CLASSES_H

#include <functional>
#include <string>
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

class TPersistent : public TObject {
public:
    std::string ClassName() const override { return "TPersistent"; }
    // Copies source into this; the base raises EConvertError "Cannot assign a <source class>
    // to a <this class>".
    virtual void Assign(const TPersistent& source);
};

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

#endif
