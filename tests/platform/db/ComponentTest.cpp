/*
** The data-access classes as components: a window or data module owns its database, queries,
** data sources and update objects, finds them by name and frees them; whichever of two linked
** components goes first, the other keeps no pointer to it.
*/
#include <memory>
#include <string>
#include <vector>

#include "DbFixture.h"

namespace {

class DbComponents : public DbFixture {
protected:
    void TearDown() override {
        delete Owner;  // also when a test failed half-way
        Owner = nullptr;
        DbFixture::TearDown();
    }
    // A query owned by Owner on the fixture's database, open on the index table.
    TQuery* OwnedQuery(const std::string& name) {
        auto* q = new TQuery(Owner);
        q->SetName(name);
        q->SetDatabaseName("Data_Base");
        q->SQL()->Add("SELECT CODIGO_INDICE, DESCRICAO FROM TAVRO_FIN.INDICE ORDER BY 1");
        return q;
    }
    TComponent* Owner = new TComponent(nullptr);
};

// Follows a data source as a data-aware control would, and outlives it.
class TProbeLink : public TDataLink {
public:
    int Changes = 0;

protected:
    void ActiveChanged() override { ++Changes; }
};

TEST_F(DbComponents, AnOwnerFindsItsDataAccessComponentsByNameAndFreesThem) {
    auto* database = new TDatabase(Owner);
    database->SetName("Database1");
    database->SetDatabaseName("Outra_Base");
    database->SetHandle(Conn);
    auto* q = OwnedQuery("Q_Indice");
    q->SetDatabaseName("Outra_Base");
    auto* upd = new TUpdateSQL(Owner);
    upd->SetName("UpdateSQL1");
    auto* source = new TDataSource(Owner);
    source->SetName("DataSource1");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd);
    source->SetDataSet(q);
    q->Open();

    EXPECT_EQ(Owner->ComponentCount(), 4);
    EXPECT_EQ(Owner->FindComponent("DATABASE1"), database);
    EXPECT_EQ(Owner->FindComponent("q_indice"), q);
    EXPECT_EQ(Owner->FindComponent("updatesql1"), upd);
    EXPECT_EQ(Owner->FindComponent("DataSource1"), source);
    EXPECT_EQ(q->Owner(), Owner);
    EXPECT_THROW(upd->SetName("Q_INDICE"), EComponentError);
    EXPECT_EQ(upd->Name(), "UpdateSQL1");
    // The component's name is the one errors carry.
    try {
        q->FieldByName("NADA");
        ADD_FAILURE() << "no error for an unknown field";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "Q_Indice: Field 'NADA' not found");
    }

    TProbeLink link;
    link.SetDataSource(source);
    ASSERT_TRUE(link.Active());
    ASSERT_EQ(database->DataSetCount(), 1);
    delete Owner;
    Owner = nullptr;
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(Session->FindDatabase("Outra_Base"), nullptr);
    EXPECT_EQ(Db->DataSetCount(), 0);
}

TEST_F(DbComponents, ClassNamesAndAncestryAreTheVclOnes) {
    struct Case {
        TComponent* component;
        std::string className;
        std::vector<std::string> ancestors;
    };
    const Case cases[] = {
        {new TQuery(Owner),
         "TQuery",
         {"TDBDataSet", "TBDEDataSet", "TDataSet", "TComponent", "TPersistent", "TObject"}},
        {new TDatabase(Owner), "TDatabase", {"TComponent"}},
        {new TDataSource(Owner), "TDataSource", {"TComponent"}},
        {new TUpdateSQL(Owner), "TUpdateSQL", {"TComponent"}},
        {Session, "TSession", {"TComponent"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.component->ClassName(), c.className);
        EXPECT_TRUE(c.component->InheritsFrom(c.className));
        for (const std::string& ancestor : c.ancestors)
            EXPECT_TRUE(c.component->InheritsFrom(ancestor)) << c.className << " " << ancestor;
        EXPECT_FALSE(c.component->InheritsFrom("TControl")) << c.className;
    }
    EXPECT_FALSE(cases[0].component->InheritsFrom("TTable"));
    EXPECT_FALSE(cases[2].component->InheritsFrom("TDataSet"));
}

// A query and the component it is linked to (data source, update object, database), both owned.
enum class Partner { DataSource, UpdateObject, Database };

struct Pair {
    TQuery* query = nullptr;
    TComponent* partner = nullptr;
};

class LinkedComponents : public DbComponents {
protected:
    // Makes both, in the order given (the owner frees the later one first), linked and open.
    Pair Make(Partner kind, bool queryFirst) {
        Pair p;
        auto makePartner = [&]() -> TComponent* {
            switch (kind) {
                case Partner::DataSource: return new TDataSource(Owner);
                case Partner::UpdateObject: return new TUpdateSQL(Owner);
                case Partner::Database: {
                    auto* db = new TDatabase(Owner);
                    db->SetDatabaseName("Outra_Base");
                    db->SetHandle(Conn);
                    return db;
                }
            }
            return nullptr;
        };
        if (!queryFirst) p.partner = makePartner();
        p.query = OwnedQuery("Q_Indice");
        if (queryFirst) p.partner = makePartner();
        switch (kind) {
            case Partner::DataSource: static_cast<TDataSource*>(p.partner)->SetDataSet(p.query); break;
            case Partner::UpdateObject: p.query->SetUpdateObject(static_cast<TUpdateSQL*>(p.partner)); break;
            case Partner::Database: p.query->SetDatabaseName("Outra_Base"); break;
        }
        p.query->Open();
        return p;
    }
    // What the survivor still points to, as its accessors give it.
    static bool QueryNamesPartner(const Pair& p, Partner kind) {
        switch (kind) {
            case Partner::DataSource: return false;  // a data set does not expose its sources
            case Partner::UpdateObject: return p.query->UpdateObject() != nullptr;
            case Partner::Database: return p.query->Database() != nullptr || p.query->Active();
        }
        return false;
    }
    static bool PartnerNamesQuery(TComponent* partner, Partner kind) {
        switch (kind) {
            case Partner::DataSource: {
                auto* source = static_cast<TDataSource*>(partner);
                return source->DataSet() != nullptr || source->State() != dsInactive;
            }
            case Partner::UpdateObject: return static_cast<TUpdateSQL*>(partner)->DataSet() != nullptr;
            case Partner::Database: return static_cast<TDatabase*>(partner)->DataSetCount() != 0;
        }
        return false;
    }
};

TEST_F(LinkedComponents, WhicheverGoesFirstTheOtherKeepsNoPointerToIt) {
    for (Partner kind : {Partner::DataSource, Partner::UpdateObject, Partner::Database}) {
        for (bool queryFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << "partner " << static_cast<int>(kind) << ", query first " << queryFirst);
            // The owner frees them, later one first.
            Make(kind, queryFirst);
            delete Owner;
            Owner = new TComponent(nullptr);

            // One freed on its own; the survivor is asked what it points to and keeps working.
            Pair p = Make(kind, queryFirst);
            ASSERT_TRUE(PartnerNamesQuery(p.partner, kind));
            if (queryFirst) {
                delete p.query;
                EXPECT_FALSE(PartnerNamesQuery(p.partner, kind));
            } else {
                delete p.partner;
                EXPECT_FALSE(QueryNamesPartner(p, kind));
                if (kind != Partner::Database) {
                    p.query->First();
                    EXPECT_EQ(p.query->FieldByName("DESCRICAO")->AsString(), "Dolar");
                }
            }
            EXPECT_EQ(Owner->ComponentCount(), 1);
            delete Owner;
            Owner = new TComponent(nullptr);
        }
    }
}

TEST_F(LinkedComponents, AnUpdateObjectMovedToAnotherQueryIsLetGoByTheFirst) {
    TQuery* q1 = OwnedQuery("Q1");
    TQuery* q2 = OwnedQuery("Q2");
    auto* upd = new TUpdateSQL(Owner);
    q1->SetUpdateObject(upd);
    q2->SetUpdateObject(upd);
    EXPECT_EQ(q1->UpdateObject(), nullptr);
    EXPECT_EQ(upd->DataSet(), q2);
    delete upd;
    EXPECT_EQ(q2->UpdateObject(), nullptr);

    // Pointed at another data set directly, it is still let go by the query that names it.
    upd = new TUpdateSQL(Owner);
    q1->SetUpdateObject(upd);
    upd->SetDataSet(q2);
    delete upd;
    EXPECT_EQ(q1->UpdateObject(), nullptr);
    upd = new TUpdateSQL(Owner);
    upd->SetDataSet(q2);
    delete q2;
    EXPECT_EQ(upd->DataSet(), nullptr);
}

}  // namespace
