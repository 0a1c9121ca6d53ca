/*
 * Checks reading objects from scene JSON, the wording of its errors, and the copying of an object
 * tree. The fixture registers a Spinner component whose described fields cover numbers, text, a
 * list, a vector, a colour and references. Read turns JSON text into root objects, and Error turns
 * a failed read into its message. The Spinner also notes whether its speed was already set when
 * Awake ran, which shows the order of loading and of copying.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"

using namespace engine;

namespace {

class Spinner : public Component {
    VANTOR_CLASS(Spinner, Component, "Test.Spinner")

  public:
    float speed = 1;
    int turns = 0;
    std::string label;
    std::vector<int> steps;
    glm::vec3 axis{0, 0, 1};
    Color tint;
    Ref<Transform> target;
    Ref<Spinner> buddy;
    // Left out of Describe on purpose of the checks: neither a file nor a copy supplies it, so a
    // true value can only come from this object's own Awake.
    bool awokeWithSpeed = false;
    // The test data uses speeds other than the default 1, so still seeing 1 here would mean that
    // Awake ran before the fields were filled in.
    void Awake() override { awokeWithSpeed = speed != 1; }
};
template <class C>
void Spinner::Describe(C& c) {
    c.Field("speed", &Spinner::speed);
    c.Field("turns", &Spinner::turns);
    c.Field("label", &Spinner::label);
    c.Field("steps", &Spinner::steps);
    c.Field("axis", &Spinner::axis);
    c.Field("tint", &Spinner::tint);
    c.Field("target", &Spinner::target);
    c.Field("buddy", &Spinner::buddy);
}

struct SceneFiles : ::testing::Test {
    Engine engine;
    void SetUp() override {
        engine.logger().SetEcho(false);
        // The class has to be registered before a file can name it as a component type.
        engine.classes().Add<Spinner>();
    }
    std::vector<SceneObject*> Read(const char* text) {
        return ReadSceneObjects(engine, Json::parse(text), "Scenes/Test.json");
    }
    // Only SceneFileError is caught; another kind of exception escapes and fails the test. A read
    // that succeeds gives a text that matches none of the expected messages.
    std::string Error(const char* text) {
        try {
            Read(text);
        } catch (const SceneFileError& e) {
            return e.what();
        }
        return "no error";
    }
};

}  // namespace

TEST_F(SceneFiles, ObjectsComponentsAndReferences) {
    // The references point to Root/Arm, which appears later in the text than the component that
    // holds them, so they can be resolved only once the children exist. The type is accepted both
    // as the short name and as the full Test.Spinner.
    auto roots = Read(R"({ "objects": [
      { "name": "Root", "layer": "UI", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [ { "type": "Spinner", "speed": 2.5, "turns": 3, "label": "hi", "steps": [1, 2],
                          "axis": [0, 1, 0], "tint": [1, 0, 0, 1], "target": { "object": "Root/Arm" },
                          "buddy": { "object": "Root/Arm" } } ],
        "children": [ { "name": "Arm", "active": false, "components": [ { "type": "Test.Spinner" } ] } ] } ] })");
    ASSERT_EQ(roots.size(), 1u);
    auto* root = roots[0];
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 90, 1e-3);
    auto* s = root->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->awokeWithSpeed);  // fields are set before the creation step
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(s->tint, (Color{1, 0, 0, 1}));
    auto* arm = root->transform()->Find("Arm");
    // Both fields were given the same object path; the field's type decides whether the reference
    // ends at the transform or at the Spinner. That Arm is inactive does not matter.
    EXPECT_EQ(s->target.Get(), arm);
    EXPECT_EQ(s->buddy.Get(), arm->sceneObject()->GetComponent<Spinner>());
    EXPECT_FALSE(arm->sceneObject()->activeSelf());
}

// Each message starts with the file, then the object's path from its root (A/B for a child), then
// the component and field where there is one. The whole text is compared, so a change of wording
// has to be made here as well.
TEST_F(SceneFiles, ErrorsNameFileObjectAndMember) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         R"(Scenes/Test.json: object "A": component "Nope": unknown type)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "sped": 1}]}]})",
         R"(Scenes/Test.json: object "A": Spinner.sped: unknown field)"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         R"(Scenes/Test.json: object "A/B": unknown member "colour")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "turns": "x"}]}]})",
         R"(Scenes/Test.json: object "A": Spinner.turns: a whole number expected, got string)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "target": {"object": "Z"}}]}]})",
         R"(Scenes/Test.json: object "A": Spinner.target: no object "Z" in this file)"},
        {R"({"things": []})", R"(Scenes/Test.json: a scene file is an object with an "objects" array)"},
    };
    for (auto& c : cases) EXPECT_EQ(Error(c.text), c.message);
    EXPECT_TRUE(engine.scene().All().empty());  // nothing is left of a file that failed
}

TEST_F(SceneFiles, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    auto roots = Read(R"({ "objects": [
      { "name": "Unit", "components": [ { "type": "Spinner", "speed": 4, "target": { "object": "Unit/Gun" } } ],
        "children": [ { "name": "Gun" } ] },
      { "name": "Outside" } ] })");
    auto* s = roots[0]->GetComponent<Spinner>();
    // A reference to the component itself, set in code, joins the one to the child that came from
    // the file.
    s->buddy = s;
    auto* copy = Instantiate(*roots[0]);
    auto* cs = copy->GetComponent<Spinner>();
    ASSERT_NE(cs, s);
    EXPECT_EQ(cs->speed, 4);
    EXPECT_TRUE(cs->awokeWithSpeed);
    // Both references must lead into the new tree. Had they been copied unchanged, the copy would
    // still point at the original's Gun and Spinner.
    EXPECT_EQ(cs->target.Get(), copy->transform()->Find("Gun"));
    EXPECT_EQ(cs->buddy.Get(), cs);
}
