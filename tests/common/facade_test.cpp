/*
 * Checks how the facade routes messages and keeps managers. A message goes to the command
 * registered for its name or, without one, to the views registered for it, in the order of
 * registration. Commands run on the sender's thread, but messages for views sent from another
 * thread wait until the main thread sends one itself or runs a frame. Managers are kept by name,
 * and the first under a name stays. The test classes write what they hear to one shared list, so
 * most checks compare its content and order.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>

#include "common/base.h"
#include "common/facade.h"
#include "engine/core/class_registry.h"
#include "engine/scene/scene.h"

using namespace vantor;

namespace {

// Outlives the single test, which is why SetUp clears it.
std::vector<std::string> seen;

struct Recorder : ControllerCommand {
    void Execute(const IMessage& m) override { seen.push_back("command " + m.Name() + " " + BodyText(m.Body())); }
};

class Listener : public View {
    VANTOR_CLASS(Listener, View, "Test.Listener")

  public:
    void OnMessage(const IMessage& m) override {
        std::string body = m.Body().IsNil() ? "" : " " + BodyText(m.Body());
        // No expected list contains "(elsewhere)", so a view called off the main thread makes the
        // comparison fail.
        seen.push_back(name() + " " + m.Name() + body + (engine().IsMainThread() ? "" : " (elsewhere)"));
    }
};
template <class C>
void Listener::Describe(C&) {}

/// Destroys another view when it hears a message.
class Breaker : public View {
    VANTOR_CLASS(Breaker, View, "Test.Breaker")

  public:
    engine::Ref<engine::Component> victim;
    void OnMessage(const IMessage& m) override {
        seen.push_back("breaker " + m.Name());
        // Destroys the victim at once, in the middle of the delivery, so the loop over the views
        // has to cope with one that has just gone.
        if (auto* v = victim.Get()) engine().scene().DestroyImmediate(v);
    }
};
template <class C>
void Breaker::Describe(C&) {}

class Probe : public Manager {
    VANTOR_CLASS(Probe, Manager, "Test.Probe")

  public:
    // Counts Awake calls, which tells a manager that was really created from one that was merely
    // returned.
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
        // Installed anew for each test, so that its commands and managers start empty.
        f = &Facade::Install([]() -> std::unique_ptr<Facade> { return std::make_unique<Facade>(); });
        // AddManager<Probe> is given no object; the registry test looks for the component on this
        // one.
        engine.scene().Create("GameManager");
    }
};

}  // namespace

TEST_F(FacadeTest, CommandsWinOverViewsAndViewsKeepRegistrationOrder) {
    auto* a = engine.scene().Create("a")->AddComponent<Listener>();
    auto* b = engine.scene().Create("b")->AddComponent<Listener>();
    // b registers before a although it was created later, so b must hear Ping first.
    b->RegisterMessage({"Ping", "Pong"});
    a->RegisterMessage({"Ping"});
    b->RegisterMessage({"Ping"});  // merged: no duplicate
    f->SendMessageCommand("Ping");
    // From here on the command takes Ping and neither view hears it.
    f->RegisterCommand<Recorder>("Ping");
    f->SendMessageCommand("Ping", std::string("x"));
    // Gives up one name only: b still gets Pong below, while the next Ping reaches a alone.
    b->RemoveMessage({"Ping"});
    f->RemoveCommand("Ping");
    f->SendMessageCommand("Ping");
    f->SendMessageCommand("Pong");
    // With neither command nor view for the name, the message is dropped without an error.
    f->SendMessageCommand("Nobody");
    EXPECT_EQ(seen, (std::vector<std::string>{"b Ping", "a Ping", "command Ping x", "a Ping", "b Pong"}));
    EXPECT_EQ(Controller::Instance().ViewNames(b), (std::vector<std::string>{"Pong"}));
}

TEST_F(FacadeTest, ViewsHearMessagesFromOtherThreadsOnTheMainThreadInTheOrderSent) {
    auto* a = engine.scene().Create("a")->AddComponent<Listener>();
    auto* b = engine.scene().Create("b")->AddComponent<Listener>();
    a->RegisterMessage({"UpdateProgress"});
    b->RegisterMessage({"UpdateProgress"});
    f->RegisterCommand<Recorder>("StartUp");
    auto sendFromAnotherThread = [&](std::vector<std::string> bodies) {
        std::thread t([&] {
            for (auto& body : bodies) f->SendMessageCommand(body == "command" ? "StartUp" : "UpdateProgress", body);
        });
        // Waiting for the thread to end fixes the order of sending, so the expected lists do not
        // depend on timing.
        t.join();
    };
    sendFromAnotherThread({"1", "command", "2"});
    // Messages 1 and 2 are still waiting for the main thread, so only the command shows.
    EXPECT_EQ(seen, std::vector<std::string>{"command StartUp command"});  // commands run on the sender's thread
    seen.clear();
    // Destroyed while its messages wait: it hears none of them, and nothing touches it.
    engine.scene().DestroyImmediate(b);
    sendFromAnotherThread({"3"});
    f->SendMessageCommand("UpdateProgress", std::string("4"));  // the waiting ones go first
    // No send from the main thread follows, so 5 stays in the queue until the frame below.
    sendFromAnotherThread({"5"});
    EXPECT_EQ(seen, (std::vector<std::string>{"a UpdateProgress 1", "a UpdateProgress 2", "a UpdateProgress 3",
                                              "a UpdateProgress 4"}));
    engine.Frame(0.1);
    EXPECT_EQ(seen.back(), "a UpdateProgress 5");
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(FacadeTest, AViewDestroyedByAnEarlierViewOfTheSameMessageIsSkipped) {
    auto* breaker = engine.scene().Create("breaker")->AddComponent<Breaker>();
    auto* b = engine.scene().Create("b")->AddComponent<Listener>();
    auto* c = engine.scene().Create("c")->AddComponent<Listener>();
    // The breaker registers first, so it destroys b before b's turn comes; c, later in the order,
    // must still be reached.
    breaker->victim = b;
    for (View* v : std::initializer_list<View*>{breaker, b, c}) v->RegisterMessage({"Ping"});
    f->SendMessageCommand("Ping");
    EXPECT_EQ(seen, (std::vector<std::string>{"breaker Ping", "c Ping"}));
}

TEST_F(FacadeTest, RegistryKeepsTheFirstAndFindsByNameOnly) {
    // Null means that the manager is new, so a caller who needs it has to fetch it with
    // GetManager.
    EXPECT_EQ(f->AddManager<Probe>("TimeManager"), nullptr);  // added now: its creation step ran
    EXPECT_EQ(Probe::made, 1);
    auto* first = f->GetManager<Probe>("TimeManager");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f->AddManager<Probe>("TimeManager"), first);  // registered: returned, nothing added
    EXPECT_EQ(Probe::made, 1);
    // The type would fit, but only the name is compared.
    EXPECT_EQ(f->GetManager<Probe>("TimerManager"), nullptr);
    // The name is taken, so the other object is ignored.
    f->AddManager("TimeManager", engine.scene().Create("other"));
    EXPECT_EQ(f->GetManager<Probe>("TimeManager"), first);
    f->RemoveManager("TimeManager");
    EXPECT_EQ(f->Lookup("TimeManager"), nullptr);
    // The name is gone at once; the component is looked for only after a frame, which leaves time
    // for a deferred destruction.
    engine.Frame(0.1);
    EXPECT_EQ(engine.scene().Find("GameManager")->GetComponent<Probe>(), nullptr);
}

TEST(MessageText, NamesBodyAndType) {
    // A missing body or type is printed as "null", not as an empty text.
    EXPECT_EQ(Message("A").ToString(), "Notification Name: A\nBody:null\nType:null");
    EXPECT_EQ(Message("A", std::string("b"), "t").ToString(), "Notification Name: A\nBody:b\nType:t");
}
