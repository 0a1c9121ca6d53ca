#include <gtest/gtest.h>

#include "common/base.h"
#include "common/facade.h"
#include "engine/core/class_registry.h"
#include "engine/scene/scene.h"

using namespace vantor;

namespace {

std::vector<std::string> seen;

struct Recorder : ControllerCommand {
    void Execute(const IMessage& m) override { seen.push_back("command " + m.Name() + " " + BodyText(m.Body())); }
};

class Listener : public View {
    VANTOR_CLASS(Listener, View, "Test.Listener")

  public:
    void OnMessage(const IMessage& m) override { seen.push_back(name() + " " + m.Name()); }
};
template <class C>
void Listener::Describe(C&) {}

class Probe : public Manager {
    VANTOR_CLASS(Probe, Manager, "Test.Probe")

  public:
    static inline int made = 0;
    void Awake() override { ++made; }
};
template <class C>
void Probe::Describe(C&) {}

struct FacadeTest : ::testing::Test {
    engine::Engine engine;
    Facade* f = nullptr;
    void SetUp() override {
        engine.logger().SetEcho(false);
        seen.clear();
        Probe::made = 0;
        f = &Facade::Install([]() -> std::unique_ptr<Facade> { return std::make_unique<Facade>(); });
        engine.scene().Create("GameManager");
    }
};

}  // namespace

TEST_F(FacadeTest, CommandsWinOverViewsAndViewsKeepRegistrationOrder) {
    auto* a = engine.scene().Create("a")->AddComponent<Listener>();
    auto* b = engine.scene().Create("b")->AddComponent<Listener>();
    b->RegisterMessage({"Ping", "Pong"});
    a->RegisterMessage({"Ping"});
    b->RegisterMessage({"Ping"});  // merged: no duplicate
    f->SendMessageCommand("Ping");
    f->RegisterCommand<Recorder>("Ping");
    f->SendMessageCommand("Ping", std::string("x"));
    b->RemoveMessage({"Ping"});
    f->RemoveCommand("Ping");
    f->SendMessageCommand("Ping");
    f->SendMessageCommand("Pong");
    f->SendMessageCommand("Nobody");
    EXPECT_EQ(seen, (std::vector<std::string>{"b Ping", "a Ping", "command Ping x", "a Ping", "b Pong"}));
    EXPECT_EQ(Controller::Instance().ViewNames(b), (std::vector<std::string>{"Pong"}));
}

TEST_F(FacadeTest, RegistryKeepsTheFirstAndFindsByNameOnly) {
    EXPECT_EQ(f->AddManager<Probe>("TimeManager"), nullptr);  // added now: its creation step ran
    EXPECT_EQ(Probe::made, 1);
    auto* first = f->GetManager<Probe>("TimeManager");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f->AddManager<Probe>("TimeManager"), first);  // registered: returned, nothing added
    EXPECT_EQ(Probe::made, 1);
    EXPECT_EQ(f->GetManager<Probe>("TimerManager"), nullptr);
    f->AddManager("TimeManager", engine.scene().Create("other"));
    EXPECT_EQ(f->GetManager<Probe>("TimeManager"), first);
    f->RemoveManager("TimeManager");
    EXPECT_EQ(f->Lookup("TimeManager"), nullptr);
    engine.Frame(0.1);
    EXPECT_EQ(engine.scene().Find("GameManager")->GetComponent<Probe>(), nullptr);
}

TEST(MessageText, NamesBodyAndType) {
    EXPECT_EQ(Message("A").ToString(), "Notification Name: A\nBody:null\nType:null");
    EXPECT_EQ(Message("A", std::string("b"), "t").ToString(), "Notification Name: A\nBody:b\nType:t");
}
