/*
** TComponent: owners free what they own, names are unique per owner without regard to case,
** free notifications reach the survivor whichever side goes first, and a constructor that
** fails leaves nothing behind.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rtl/Classes.h"

namespace {

TEST(Component, ComponentsAreFreedByTheirOwnerAndNamesAreUnique) {
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    a->SetName("Q_Indice");
    auto* b = new TComponent(owner);
    EXPECT_THROW(b->SetName("q_indice"), EComponentError);
    EXPECT_EQ(owner->FindComponent("Q_INDICE"), a);
    EXPECT_EQ(b->ComponentIndex(), 1);
    delete a;
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_TRUE(b->InheritsFrom("TComponent"));
    EXPECT_TRUE(b->InheritsFrom("TPersistent"));
    EXPECT_FALSE(b->InheritsFrom("TStrings"));
    delete owner;
}

// A name is found whatever the case of its ASCII letters, and only so: other characters that
// differ by the letters' case bit, accented letters and other lengths are other names.
TEST(Component, ANameIsFoundWithoutRegardToTheCaseOfItsLettersOnly) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Edit_1@[x]");
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"Edit_1@[x]", true},  {"EDIT_1@[X]", true},  {"edit_1@[x]", true},     {"Edit_1`[x]", false},
        {"Edit_1@{x]", false}, {"Edit_1@[x}", false}, {"Edit\1771@[x]", false}, {"Edit_1@[x] ", false},
        {"dit_1@[x]", false},  {"Edit_2@[x]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(owner.FindComponent(c.name) == a, c.found) << c.name;
        auto* b = new TComponent(&owner);
        if (c.found) EXPECT_THROW(b->SetName(c.name), EComponentError) << c.name;
        else EXPECT_NO_THROW(b->SetName(c.name)) << c.name;
        delete b;
    }
    auto* accented = new TComponent(&owner);
    accented->SetName("Ação");
    EXPECT_EQ(owner.FindComponent("AçãO"), accented);
    EXPECT_EQ(owner.FindComponent("AÇÃO"), nullptr);
}

// Remembers what it was told, into a log that outlives it.
class TWatcher : public TComponent {
public:
    TWatcher(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), FLog(log) {
        SetName(name);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) FLog.push_back(Name() + " told of " + component->Name());
    }

private:
    std::vector<std::string>& FLog;
};

TEST(Component, AFreeNotificationReachesTheSurvivorWhicheverSideGoesFirst) {
    for (bool firstGoesFirst : {true, false}) {
        std::vector<std::string> log;
        auto* a = new TWatcher(nullptr, "A", log);
        auto* b = new TWatcher(nullptr, "B", log);
        a->FreeNotification(b);
        delete (firstGoesFirst ? a : b);
        delete (firstGoesFirst ? b : a);
        EXPECT_EQ(log, std::vector<std::string>{firstGoesFirst ? "B told of A" : "A told of B"});
    }
    std::vector<std::string> log;
    auto* a = new TWatcher(nullptr, "A", log);
    auto* b = new TWatcher(nullptr, "B", log);
    a->FreeNotification(b);
    a->RemoveFreeNotification(b);
    delete a;
    delete b;
    EXPECT_TRUE(log.empty());
}

// An owner of many keeps them in the order made as some go, from the middle, first and last; a
// component told of several is told of each that goes and of none taken off.
TEST(Component, ManyOwnedAndWatchedKeepTheirOrderAsSomeGo) {
    std::vector<std::string> log;
    auto* owner = new TWatcher(nullptr, "Owner", log);
    std::vector<TComponent*> made;
    for (int i = 0; i < 20; ++i) made.push_back(new TWatcher(owner, "C" + std::to_string(i), log));
    for (int i : {10, 0, 19, 5}) delete made[static_cast<std::size_t>(i)];
    ASSERT_EQ(owner->ComponentCount(), 16);
    std::vector<std::string> names;
    for (int i = 0; i < owner->ComponentCount(); ++i) names.push_back(owner->Components(i)->Name());
    const std::vector<std::string> expected = {"C1",  "C2",  "C3",  "C4",  "C6",  "C7",  "C8",  "C9",
                                               "C11", "C12", "C13", "C14", "C15", "C16", "C17", "C18"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(owner->FindComponent("C18")->ComponentIndex(), 15);
    EXPECT_THROW(owner->Components(16), EListError);

    auto* watcher = new TWatcher(nullptr, "W", log);
    for (int i : {1, 2, 3, 4}) watcher->FreeNotification(made[static_cast<std::size_t>(i)]);
    watcher->FreeNotification(made[2]);  // once only
    watcher->RemoveFreeNotification(made[3]);
    log.clear();
    delete made[2];
    delete made[3];
    EXPECT_EQ(log, (std::vector<std::string>{"W told of C2", "Owner told of C2", "Owner told of C3"}));
    log.clear();
    delete owner;  // frees C1 and C4 among the rest: the watcher hears of those two
    EXPECT_EQ(std::count(log.begin(), log.end(), "W told of C1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "W told of C4"), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("W ", 0) == 0; }), 2);
    delete watcher;
}

TEST(Component, AConstructorThatFailsFreesWhatItAllocated) {
    struct TFailing : TComponent {
        explicit TFailing(TComponent* o) : TComponent(o) { throw Exception("no"); }
    };
    TComponent owner(nullptr);
    EXPECT_THROW(TComponent::Create<TFailing>(&owner), Exception);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

}  // namespace
