/*
** TComponent: owners free what they own, names are unique per owner without regard to case,
** free notifications reach the survivor whichever side goes first, and a constructor that
** fails leaves nothing behind.
*/
#include <gtest/gtest.h>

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

TEST(Component, AConstructorThatFailsFreesWhatItAllocated) {
    struct TFailing : TComponent {
        explicit TFailing(TComponent* o) : TComponent(o) { throw Exception("no"); }
    };
    TComponent owner(nullptr);
    EXPECT_THROW(TComponent::Create<TFailing>(&owner), Exception);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

}  // namespace
