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
