/*
 * What the four freight bindings register at load: the counts per binding, SOAP actions and
 * return elements, the order of shared types across bindings and of contract and element
 * classes, the counter that stops a second registration, and the registries' lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "WSCTe.h"
#include "WSCargas.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WebServices.h"
#include "soap/DocLiteralWriter.h"
#include "soap/InvokeRegistry.h"

namespace {

using Inv = soap::TInvRegEntry::TKind;
using Rem = soap::TRemRegEntry::TKind;

class Bindings : public ::testing::Test {
protected:
    void SetUp() override {
        soap::CreateRegistries();
        WebServices::InitializeBindings();
    }
    void TearDown() override {
        WebServices::FinalizeBindings();
        soap::DestroyRegistries();
    }
};

struct TCounts {
    int MethodInfos = 0, ParamInfos = 0, TypeInfos = 0, Classes = 0, ArrayItemNames = 0;
    bool operator==(const TCounts&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TCounts& C) {
    return Out << C.MethodInfos << "/" << C.ParamInfos << "/" << C.TypeInfos << "/" << C.Classes << "/"
               << C.ArrayItemNames;
}

std::map<std::string, TCounts> CountByUnit() {
    std::map<std::string, TCounts> Counts;
    for (const auto& E : soap::InvRegistry().Entries()) {
        TCounts& C = Counts[E.Info->UnitName()];
        if (E.Kind == Inv::MethodInfo) ++C.MethodInfos;
        if (E.Kind == Inv::ParamInfo) ++C.ParamInfos;
    }
    for (const auto& E : soap::RemClassRegistry().Entries()) {
        TCounts& C = Counts[E.Info->UnitName()];
        if (E.Kind == Rem::XSInfo) ++C.TypeInfos;
        if (E.Kind == Rem::XSClass) ++C.Classes;
        if (E.Kind == Rem::ExternalPropName) ++C.ArrayItemNames;
    }
    return Counts;
}

TEST_F(Bindings, CountsPerBinding) {
    auto Counts = CountByUnit();
    EXPECT_EQ(Counts.size(), 4u);
    EXPECT_EQ(Counts["WSCTe"], (TCounts{42, 110, 111, 238, 53}));
    EXPECT_EQ(Counts["WSMDFe"], (TCounts{11, 28, 49, 94, 21}));
    EXPECT_EQ(Counts["WSNFe"], (TCounts{34, 82, 80, 174, 32}));
    EXPECT_EQ(Counts["WSCargas"], (TCounts{101, 187, 180, 468, 117}));
}

TEST_F(Bindings, InterfacesAndOperations) {
    auto& R = soap::InvRegistry();
    struct Case {
        const soap::TTypeInfo* Intf;
        const char* Operation;
        const char* Action;
    };
    const Case Cases[] = {
        {&WSCTe::rtti::ICTe, "BuscarCTes", "http://tempuri.org/ICTe/BuscarCTes"},
        {&WSCTe::rtti::ICTe, "EnviarCTe", "http://tempuri.org/ICTe/EnviarCTe"},
        {&WSMDFe::rtti::IMDFe, "BuscarMDFePorProtocolo", "http://tempuri.org/IMDFe/BuscarMDFePorProtocolo"},
        {&WSNFe::rtti::INFe, "SolicitarCancelamentoDoPedido", "http://tempuri.org/INFe/SolicitarCancelamentoDoPedido"},
        {&WSCargas::rtti::ICargas, "SolicitarCancelamentoDoPedido",
         "http://tempuri.org/ICargas/SolicitarCancelamentoDoPedido"},
        {&WSCargas::rtti::ICargas, "GerarEncaixeRetira", "http://tempuri.org/ICargas/GerarEncaixeRetira"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Operation);
        EXPECT_EQ(R.GetSOAPAction(C.Intf, C.Operation), C.Action);
        EXPECT_EQ(R.GetReturnName(C.Intf, C.Operation), std::string(C.Operation) + "Result");
        EXPECT_EQ(R.GetNamespace(C.Intf), "http://tempuri.org/");
        EXPECT_EQ(R.GetInvokeOptions(C.Intf), soap::ioDocument);
        auto Params = R.GetParamInfos(C.Intf, C.Operation);
        ASSERT_FALSE(Params.empty());
        EXPECT_EQ(Params.back()->InternalName(), std::string(C.Operation) + "Result");
        EXPECT_EQ(Params.back()->Namespace(), "[Namespace=\"http://schemas.datacontract.org/2004/07/VIZ.WebService\"]");
        EXPECT_EQ(Params.back()->XMLOptions, soap::IS_NLBL);
    }
    EXPECT_EQ(R.GetInterfaceTypeInfo(WSCargas::ICargas::IID), &WSCargas::rtti::ICargas);
    EXPECT_EQ(WSCTe::ICTe::IID.ToString(), "{34419398-8DEB-8BCA-3692-08ABF2F5E622}");

    // The upload's byte stream travels with the message namespace and is not nillable; an
    // array parameter names its items; int parameters get no description.
    auto Upload = R.GetParamInfos(&WSCTe::rtti::ICTe, "EnviarArquivoXMLCTe");
    ASSERT_EQ(Upload.size(), 2u);
    EXPECT_EQ(Upload[0]->InternalName(), "arquivo");
    EXPECT_EQ(Upload[0]->Namespace(), "[Namespace=\"http://schemas.microsoft.com/Message\"]");
    EXPECT_EQ(Upload[0]->XMLOptions, 0);
    auto Keys = R.GetParamInfos(&WSCTe::rtti::ICTe, "VerificarSituacaoCTe");
    ASSERT_EQ(Keys.size(), 2u);
    EXPECT_EQ(Keys[0]->Namespace(), "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", "
                                    "ArrayItemName=\"string\"]");
    auto Page = R.GetParamInfos(&WSCTe::rtti::ICTe, "BuscarCTesPorCarga");
    ASSERT_EQ(Page.size(), 2u);  // tipoDocumentoRetorno and the return element
    EXPECT_EQ(Page[0]->InternalName(), "tipoDocumentoRetorno");
    EXPECT_EQ(Page[0]->XMLOptions, 0);
}

TEST_F(Bindings, SharedTypeRegisteredOncePerBindingInOrder) {
    const std::string PessoasNs = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pessoas";
    std::vector<std::string> Seen;
    for (const auto& E : soap::RemClassRegistry().Entries())
        if (E.Kind == Rem::XSClass && E.URI() == PessoasNs && (E.Name() == "Pessoa" || E.ExtName() == "Pessoa"))
            Seen.push_back(soap::QualifiedName(*E.Info));
    EXPECT_EQ(Seen, (std::vector<std::string>{"WSCTe.Pessoa2", "WSCTe.Pessoa", "WSMDFe.Pessoa2", "WSMDFe.Pessoa",
                                              "WSNFe.Pessoa2", "WSNFe.Pessoa", "WSCargas.Pessoa2", "WSCargas.Pessoa"}));
}

TEST_F(Bindings, ContractClassesComeFirstWithTheirItemNames) {
    const auto& Entries = soap::RemClassRegistry().Entries();
    std::set<const soap::TTypeInfo*> Registered;
    std::map<const soap::TTypeInfo*, std::pair<std::string, std::string>> Xml;  // URI, XML name
    for (std::size_t K = 0; K < Entries.size(); ++K) {
        const auto& E = Entries[K];
        if (E.Kind == Rem::ExternalPropName) {
            // Only right after its own contract class or another item name of it.
            ASSERT_GT(K, 0u);
            const auto& Before = Entries[K - 1];
            EXPECT_TRUE(Before.Info == E.Info && Before.Kind != Rem::XSInfo) << E.ToString();
        }
        if (E.Kind == Rem::XSClass) {
            const soap::TTypeInfo* Parent = E.Info->ClassData()->Parent();
            Xml[E.Info] = {std::string(E.URI()), std::string(E.ExtName().empty() ? E.Name() : E.ExtName())};
            if (Parent) {
                // An element class: after its contract class, under the same namespace and XML name.
                EXPECT_TRUE(Registered.count(Parent)) << E.ToString();
                EXPECT_EQ(Xml[E.Info], Xml[Parent]) << E.ToString();
            } else {
                EXPECT_FALSE(E.ExtName().empty()) << "a contract class with the plain XML name: " << E.ToString();
            }
            EXPECT_TRUE(Registered.insert(E.Info).second) << "registered twice: " << E.ToString();
            EXPECT_FALSE(E.IsScalar);
            EXPECT_EQ(E.MultiRefOpt, soap::ocDefault);
        }
        if (E.Kind == Rem::XSInfo) {
            EXPECT_TRUE(Registered.insert(E.Info).second) << E.ToString();
        }
    }
}

// Each class is a row of its part's table: the row makes an object of the class's own C++ type,
// which the registry maps back to the class, and serves each of its properties (on a new object an
// optional one is not stored).
TEST_F(Bindings, EveryClassRowMakesAndReadsItsOwnObjects) {
    int Classes = 0;
    for (const auto& E : soap::RemClassRegistry().Entries()) {
        if (E.Kind != Rem::XSClass) continue;
        ++Classes;
        const auto Class = E.Info->ClassData();
        ASSERT_TRUE(Class) << E.ToString();
        std::unique_ptr<soap::TRemotable> Object(Class->Create());
        ASSERT_TRUE(Object) << E.ToString();
        ASSERT_TRUE(Class->CppType()) << E.ToString();
        EXPECT_EQ(typeid(*Object), *Class->CppType()) << E.ToString();
        EXPECT_EQ(soap::RemClassRegistry().FindClass(typeid(*Object)), E.Info) << E.ToString();
        for (const soap::TPropInfo& Prop : soap::GetPropList(*E.Info)) {
            const soap::TPropValue Value = Prop.GetValue(Object.get());
            EXPECT_FALSE(std::holds_alternative<std::monostate>(Value)) << E.ToString() << " " << Prop.Name();
            if (Prop.HasStoredTest()) {
                EXPECT_FALSE(Prop.IsStored(Object.get())) << E.ToString() << " " << Prop.Name();
            }
        }
    }
    EXPECT_GT(Classes, 0);
}

TEST_F(Bindings, EnumerationWireTexts) {
    EXPECT_EQ(soap::GetEnumWireName(WSCTe::rtti::TipoContaBanco, static_cast<int>(WSCTe::TipoContaBanco::Poupanca)),
              "Poupança");
    EXPECT_EQ(soap::GetEnumValue(WSCargas::rtti::TipoEmbarcacao, "LançamentoDeLinhas"),
              static_cast<int>(WSCargas::TipoEmbarcacao::LancamentoDeLinhas));
    EXPECT_EQ(WSCargas::rtti::TipoIntegracao.EnumData()->Count, 117);
    std::string URI, Name;
    ASSERT_TRUE(soap::RemClassRegistry().TypeInfoToXSD(&WSCTe::rtti::UnidadeMedida2, URI, Name));
    EXPECT_EQ(Name, "UnidadeMedida");
    EXPECT_EQ(URI, "http://schemas.datacontract.org/2004/07/Dominio.Enumeradores");
}

TEST_F(Bindings, NewContractsWriteOnlyRequiredElements) {
    soap::TDocLiteralWriter Writer(soap::RemClassRegistry());
    const std::string Carga = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga";
    WSCargas::Booking2 Booking;  // required fields, in the service's order, always written
    EXPECT_EQ(Writer.ToXML(Booking),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Booking xmlns=\"" + Carga +
                  "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><ProtocolReferenceIntegration/>"
                  "<ClientReference/><Reference/><ModeOfTransport>0</ModeOfTransport><TypeOfTransport>0"
                  "</TypeOfTransport><Status xsi:nil=\"true\"/><Portage xsi:nil=\"true\"/>"
                  "<Container xsi:nil=\"true\"/></Booking>\n");
    WSCargas::Protocolos2 Protocolos;  // optional fields only
    EXPECT_EQ(Writer.ToXML(Protocolos),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Protocolos xmlns=\"" + Carga + "\"/>\n");
}

TEST(BindingsLifetime, SecondInitializationAndUnload) {
    soap::CreateRegistries();
    WebServices::InitializeBindings();
    std::size_t Inv = soap::InvRegistry().Entries().size(), Rem = soap::RemClassRegistry().Entries().size();
    EXPECT_EQ(Inv + Rem, 557u + 206u + 405u + 1056u);
    WebServices::InitializeBindings();
    WSCargas::Initialize();
    EXPECT_EQ(soap::InvRegistry().Entries().size(), Inv);
    EXPECT_EQ(soap::RemClassRegistry().Entries().size(), Rem);
    std::ostringstream Dump;
    soap::DumpRegistries(Dump);
    const std::string Text = Dump.str();
    EXPECT_EQ(static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')), Inv + Rem);

    // Unload: the bindings undo their counters, the registries go with every entry.
    WSCargas::Finalize();
    WebServices::FinalizeBindings();
    WebServices::FinalizeBindings();
    soap::DestroyRegistries();
    EXPECT_FALSE(soap::RegistriesExist());
    EXPECT_THROW(soap::InvRegistry(), soap::ESOAPError);
    EXPECT_THROW(WSCTe::Initialize(), soap::ESOAPError);

    // A new load starts empty and registers everything again.
    soap::CreateRegistries();
    EXPECT_TRUE(soap::InvRegistry().Entries().empty());
    EXPECT_TRUE(soap::RemClassRegistry().Entries().empty());
    WebServices::InitializeBindings();
    EXPECT_EQ(soap::InvRegistry().Entries().size(), Inv);
    EXPECT_EQ(soap::RemClassRegistry().Entries().size(), Rem);
    WebServices::FinalizeBindings();
    soap::DestroyRegistries();
}

}  // namespace
