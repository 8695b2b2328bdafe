/*
** StringListTest.cpp: TStringList's texts (Text, CommaText, DelimitedText), lookups, sorting,
** name=value lines and change events.
*/
#include <gtest/gtest.h>

#include "rtl/Classes.h"

namespace {

using Lines = std::vector<std::string>;

Lines ReadComma(const std::string& text) {
    TStringList list;
    list.SetCommaText(text);
    return list.ToVector();
}

std::string WriteComma(const Lines& lines) {
    TStringList list;
    list.AddStrings(lines);
    return list.CommaText();
}

}  // namespace

TEST(StringList, CommaTextWritesAsTheVcl) {
    const std::pair<Lines, const char*> cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{""}, "\"\""},  // a list of one empty line
        {{"a", "", "b"}, "a,,b"},
        {{}, ""},
        {{"x\ty"}, "\"x\ty\""},
        {{"NOME DESC", "CODIGO"}, "\"NOME DESC\",CODIGO"},
        {{"ação", "é"}, "ação,é"},
    };
    for (const auto& [lines, expected] : cases) EXPECT_EQ(WriteComma(lines), expected);
}

TEST(StringList, CommaTextReadsAsTheVcl) {
    const std::pair<const char*, Lines> cases[] = {
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},  // blanks separate too
        {"a, b", {"a", "b"}},
        {"NOME DESC,CODIGO", {"NOME", "DESC", "CODIGO"}},
        {"\"NOME DESC\",CODIGO", {"NOME DESC", "CODIGO"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {"  a  ", {"a"}},
        {"\"\"", {""}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"\"unterminated", {"unterminated"}},
        {",a", {"", "a"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ReadComma(text), expected) << text;
}

TEST(StringList, CommaTextRoundTrips) {
    const Lines lines = {"plain", "with blank", "with,comma", "with\"quote", "", "ação", "'single'"};
    EXPECT_EQ(ReadComma(WriteComma(lines)), lines);
}

TEST(StringList, DelimitedTextWithStrictDelimiter) {
    TStringList list;
    list.Delimiter = ';';
    list.SetDelimitedText("a b;c");
    EXPECT_EQ(list.ToVector(), (Lines{"a", "b", "c"}));
    list.StrictDelimiter = true;
    list.SetDelimitedText("a b; c;");
    EXPECT_EQ(list.ToVector(), (Lines{"a b", " c", ""}));
    list.Clear();
    list.AddStrings(Lines{"a b", "c;d", "e"});
    EXPECT_EQ(list.DelimitedText(), "a b;\"c;d\";e");
    list.QuoteChar = '\'';
    EXPECT_EQ(list.DelimitedText(), "a b;'c;d';e");
    EXPECT_EQ(list.CommaText(), "\"a b\",c;d,e");  // CommaText keeps its own rules
}

TEST(StringList, TextEndsEachLineWithCrLf) {
    TStringList list;
    list.AddStrings(Lines{"a", "b"});
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    const std::pair<const char*, Lines> cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"select *\r\nfrom t", {"select *", "from t"}},
    };
    for (const auto& [text, expected] : cases) {
        list.SetText(text);
        EXPECT_EQ(list.ToVector(), expected) << text;
    }
}

TEST(StringList, LookupsIgnoreCase) {
    TStringList list;
    list.AddStrings(Lines{"Alpha", "Beta", "AÇÃO"});
    EXPECT_EQ(list.IndexOf("BETA"), 1);
    EXPECT_EQ(list.IndexOf("ação"), 2);
    EXPECT_EQ(list.IndexOf("x"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("BETA"), -1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "Alpha");
    EXPECT_EQ(list.Strings(1), "Beta");
}

TEST(StringList, NameValueLines) {
    TStringList list;
    list.AddStrings(Lines{"NOME=João", "Idade=30", "solta"});
    EXPECT_EQ(list.Values("nome"), "João");
    EXPECT_EQ(list.Values("x"), "");
    EXPECT_EQ(list.Names(1), "Idade");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(1), "30");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.IndexOfName("IDADE"), 1);
    list.SetValues("idade", "31");
    EXPECT_EQ(list[1], "idade=31");
    list.SetValues("Cidade", "Recife");
    EXPECT_EQ(list[3], "Cidade=Recife");
    list.SetValues("Idade", "");
    EXPECT_EQ(list.ToVector(), (Lines{"NOME=João", "solta", "Cidade=Recife"}));
    list.SetValueFromIndex(0, "Maria");
    EXPECT_EQ(list[0], "NOME=Maria");
    EXPECT_EQ(list.Values("nome=x"), "");
}

TEST(StringList, SortedListsKeepOrderAndDuplicatesRule) {
    TStringList list;
    list.AddStrings(Lines{"pera", "Banana", "maçã", "abacaxi"});
    list.SetSorted(true);
    EXPECT_EQ(list.ToVector(), (Lines{"abacaxi", "Banana", "maçã", "pera"}));
    EXPECT_EQ(list.Add("laranja"), 2);
    EXPECT_EQ(list.Add("BANANA"), 1);  // dupIgnore: the existing line
    EXPECT_EQ(list.Count(), 5);
    int index = -1;
    EXPECT_TRUE(list.Find("PERA", index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.Find("kiwi", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("maçã"), 3);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("pera"), EStringListError);
    list.SetDuplicates(dupAccept);
    list.Add("pera");
    EXPECT_EQ(list.Count(), 6);
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);
}

TEST(StringList, IndexOutOfBoundsRaisesListError) {
    TStringList list;
    list.Add("a");
    try {
        list.Strings(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(2, "x"), EListError);
    EXPECT_THROW(list.Objects(1), EListError);
    list.Insert(1, "b");  // at Count: appends
    EXPECT_EQ(list.ToVector(), (Lines{"a", "b"}));
}

TEST(StringList, ObjectsTravelWithTheirLines) {
    int one = 1, two = 2;
    TStringList list;
    list.AddObject("b", &two);
    list.AddObject("a", &one);
    list.Sort();
    EXPECT_EQ(list.Objects(0), &one);
    EXPECT_EQ(list.IndexOfObject(&two), 1);
    TStringList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.ToVector(), (Lines{"a", "b"}));
    EXPECT_EQ(copy.Objects(1), &two);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Objects(0), &two);
    list.Move(0, 1);
    EXPECT_EQ(list.ToVector(), (Lines{"a", "b"}));
    list.CustomSort([](TStringList& l, int i, int j) { return -l[i].compare(l[j]); });
    EXPECT_EQ(list.ToVector(), (Lines{"b", "a"}));
    list.AddStrings(list);
    EXPECT_EQ(list.ToVector(), (Lines{"b", "a", "b", "a"}));
}

TEST(StringList, AssignFromAnotherClassIsRefused) {
    TStringList list;
    TPersistent other;
    try {
        list.Assign(other);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TPersistent to a TStringList");
    }
}

TEST(StringList, ChangeEventsFireAroundChanges) {
    TStringList list;
    std::vector<std::string> events;
    list.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        events.push_back("changing " + std::to_string(list.Count()));
    };
    list.OnChange = [&](TObject*) { events.push_back("change " + std::to_string(list.Count())); };
    list.Add("a");
    EXPECT_EQ(events, (Lines{"changing 0", "change 1"}));

    events.clear();
    list.SetText("x\r\ny\r\nz");  // one update: one pair
    EXPECT_EQ(events, (Lines{"changing 1", "change 3"}));

    events.clear();
    list.BeginUpdate();
    list.Add("w");
    list.Delete(0);
    EXPECT_TRUE(events.size() == 1);  // only the BeginUpdate's OnChanging so far
    list.EndUpdate();
    EXPECT_EQ(events, (Lines{"changing 3", "change 3"}));

    events.clear();
    list.Clear();
    list.Clear();  // nothing to clear: no events
    EXPECT_EQ(events, (Lines{"changing 3", "change 0"}));
}
