/*
 * Drives drop-downs, typed text, input fields and mesh text on a canvas, and reads the outcome
 * from the widgets and from drawn pixels. The fixture adds builders for a label and a drop-down to
 * the canvas world it extends. Injected input takes effect at the next Step, so each test injects,
 * steps and then checks. Two tests need no pointer at all: one reads a drop-down from scene JSON,
 * the other feeds the typing filter directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "canvas_world.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/mesh_text.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "render_fixture.h"

using namespace engine;

namespace {

struct FormWidgets : test::CanvasWorld {
    // Stretches over the whole parent: the anchors run from corner to corner and the size adds
    // nothing.
    Text* Label(Transform* parent) {
        auto* o = engine.scene().Create("Label", parent);
        ApplyRect(*o, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* t = o->AddComponent<Text>();
        // The label covers its parent, so as a raycast target it would take the hits meant for the
        // box beneath.
        t->raycastTarget = false;
        return t;
    }
    // Press and release get a frame each, so the widgets see the button go down before it comes
    // up.
    void Click(Vector2 at) {
        in().InjectMouseButton(0, true, at);
        Step();
        in().InjectMouseButton(0, false, at);
        Step();
    }

    // A drop-down of 80 × 20 at (10, 70); its template is the 60-high strip below it, whose item is its top 20.
    Dropdown* MakeDropdown() {
        auto* o = Box("Dropdown", canvas, {0.2f, 0.2f, 0.2f, 1}, {{0, 0}, {0, 0}, {0, 0}, {10, 70}, {80, 20}});
        auto* dd = o->AddComponent<Dropdown>();
        dd->captionText = Label(o->transform());
        // Anchored to the drop-down's bottom edge with its pivot at the top left, the template is
        // as wide as the drop-down (x 10 to 90) and spans y 10 to 70.
        auto* tpl = Box("Template", o->transform(), {0, 0, 1, 1}, {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 60}});
        // Hangs from the template's top edge, 20 high, so it spans y 50 to 70. Further rows of the
        // opened list follow at 30 to 50 and 10 to 30.
        auto* item = Box("Item", tpl->transform(), {0, 1, 0, 1}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 20}});
        auto* toggle = item->AddComponent<Toggle>();
        dd->itemText = Label(item->transform());
        // The mark of the chosen item: a red square at its left end.
        auto* mark = Box("Mark", item->transform(), {1, 0, 0, 1}, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {10, 0}});
        // The toggle shows this graphic only while it is on, which is how the pixel checks tell
        // the chosen row from the others.
        toggle->SetGraphic(mark->GetComponent<Image>());
        // The template stays inactive even while the drop-down is open; what appears on screen is
        // a separate list, reached through list().
        tpl->SetActive(false);
        dd->template_ = tpl->GetComponent<RectTransform>();
        return dd;
    }
};

}  // namespace

TEST_F(FormWidgets, DropdownShowsItsValueAndListsItsOptions) {
    auto* dd = MakeDropdown();
    std::vector<int> changes;
    // Only real changes made through SetValue or a click reach this listener. Below, SetValue(5)
    // is cut to 2 and reported, SetValue(2) changes nothing and is not, and
    // SetValueWithoutNotify(0) changes the value silently, which leaves a single 2.
    dd->onValueChanged.Add([&](int v) { changes.push_back(v); });
    for (const char* t : {"Red", "Green", "Blue"}) dd->AddOption({t, nullptr});
    // The caption follows the first option at once, without a frame in between.
    EXPECT_EQ(dd->captionText->text(), "Red");
    dd->SetValue(5);  // kept within the options
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(dd->captionText->text(), "Blue");
    dd->SetValue(2);
    dd->SetValueWithoutNotify(0);
    EXPECT_EQ(dd->captionText->text(), "Red");
    EXPECT_EQ(changes, std::vector<int>{2});
    Step();

    // The centre of the drop-down's own box: x 10 to 90, y 70 to 90.
    Click({50, 80});
    ASSERT_TRUE(dd->IsExpanded());
    auto* list = dd->list()->transform();
    ASSERT_EQ(list->childCount(), 3);
    const char* names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        auto* item = list->GetChild(i)->sceneObject();
        EXPECT_EQ(item->GetComponentInChildren<Text>()->text(), names[i]);
        EXPECT_EQ(item->GetComponent<Toggle>()->isOn(), i == 0);
    }
    // The items stack down the list: green items over the template's blue, the third at the bottom.
    EXPECT_EQ(test::PixelAt(engine, 50, 20), test::Rgb(0, 255, 0));
    EXPECT_FALSE(dd->template_->sceneObject()->activeSelf());

    // y = 20 lies in the lowest row, 10 to 30, so this picks index 2.
    Click({50, 20});
    EXPECT_EQ(dd->value(), 2);
    // The second 2 is a real change, because the value had been put back to 0 without a notice.
    EXPECT_EQ(changes, (std::vector<int>{2, 2}));
    EXPECT_EQ(dd->captionText->text(), "Blue");
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->transform()->childCount(), 2);  // the list is gone; caption and template stay
}

TEST_F(FormWidgets, DropdownListMarksTheChosenOptionAndAClickOutsideClosesIt) {
    auto* dd = MakeDropdown();
    for (const char* t : {"Red", "Green", "Blue"}) dd->AddOption({t, nullptr});
    // Set before the listener is added, so the count below covers only the opening and closing.
    dd->SetValue(1);
    int changes = 0;
    dd->onValueChanged.Add([&](int) { ++changes; });
    Step();
    // A click on the caption while the list is open must close it and not open it again, so it
    // counts as outside too.
    for (Vector2 outside : {Vector2{50, 5}, Vector2{50, 80}}) {  // below the list, and on the caption itself
        Click({50, 80});
        ASSERT_TRUE(dd->IsExpanded());
        // Only the chosen item, the middle one, shows its mark.
        EXPECT_EQ(test::PixelAt(engine, 15, 52), test::Rgb(0, 255, 0));
        // x = 15 lies inside the mark, which spans x 10 to 20. The heights 52, 32 and 12 each fall
        // near the bottom of one row, and with value 1 only the middle one is red.
        EXPECT_EQ(test::PixelAt(engine, 15, 32), test::Rgb(255, 0, 0));
        EXPECT_EQ(test::PixelAt(engine, 15, 12), test::Rgb(0, 255, 0));
        Click(outside);
        EXPECT_FALSE(dd->IsExpanded());
        // The blocker exists only while the list is open, and is a child of the canvas and not of
        // the drop-down.
        EXPECT_EQ(canvas->Find("Blocker"), nullptr);
        EXPECT_EQ(test::PixelAt(engine, 50, 32), test::Rgb(0, 0, 0));  // the list is gone
    }
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(changes, 0);

    // A dropdown destroyed while open takes its blocker along, or nothing else could be clicked.
    Click({50, 80});
    ASSERT_NE(canvas->Find("Blocker"), nullptr);
    engine.scene().Destroy(dd->sceneObject());
    // Destroy is deferred, so the blocker is looked for only after a frame has carried it out.
    Step();
    EXPECT_EQ(canvas->Find("Blocker"), nullptr);
}

// Show must leave the drop-down closed when there is nothing to list, or when the template has no
// toggle to build items from.
TEST_F(FormWidgets, DropdownWithoutItemsOrAToggleShowsNothing) {
    auto* dd = MakeDropdown();
    dd->Show();
    EXPECT_FALSE(dd->IsExpanded());  // no options
    dd->AddOption({"Only", nullptr});
    // The argument true lets the search reach inactive objects; the template is inactive, so its
    // toggle would not be found otherwise. It is destroyed immediately because Show follows with
    // no frame in between.
    engine.scene().DestroyImmediate(dd->template_->sceneObject()->GetComponentInChildren<Toggle>(true));
    dd->Show();
    EXPECT_FALSE(dd->IsExpanded());
    dd->ClearOptions();
    EXPECT_EQ(dd->captionText->text(), "");
    EXPECT_EQ(dd->value(), 0);
}

// The caption is stored as an object path and the options as plain entries. Reading must resolve
// the path to the Text component, even though the child it names comes later in the JSON than the
// reference.
TEST_F(FormWidgets, DropdownIsStoredWithItsOptionsAndReferences) {
    auto roots = ReadSceneObjects(engine, Json::parse(R"({ "objects": [
      { "name": "Pick", "rect": {}, "components": [
          { "type": "Image" },
          { "type": "Dropdown", "value": 1, "captionText": { "object": "Pick/Caption" },
            "options": [ { "text": "one" }, { "text": "two" } ] } ],
        "children": [ { "name": "Caption", "rect": {}, "components": [ { "type": "Text" } ] } ] } ] })"),
                                  "Scenes/Test.json");
    auto* dd = roots[0]->GetComponent<Dropdown>();
    ASSERT_EQ(dd->options().size(), 2u);
    EXPECT_EQ(dd->value(), 1);
    Step();
    EXPECT_EQ(dd->captionText->text(), "two");
    auto* copy = Instantiate(*roots[0])->GetComponent<Dropdown>();
    // The copy's reference must point to its own caption; if it still pointed to the original's,
    // changing the copy would rewrite the wrong label.
    EXPECT_EQ(copy->captionText.Get(), copy->transform()->Find("Caption")->sceneObject()->GetComponent<Text>());

    // A misspelt member must stop the load, with a message that names both the scene file and the
    // member.
    std::string error;
    try {
        ReadSceneObjects(engine, Json::parse(R"({ "objects": [ { "name": "Bad", "components": [
            { "type": "Dropdown", "options": [ { "label": "x" } ] } ] } ] })"),
                         "Scenes/Bad.json");
    } catch (const SceneFileError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("Scenes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown member \"label\""), std::string::npos) << error;
}

TEST(InputText, TypedTextIsFilteredByContentAndCutAtTheLimit) {
    using T = InputContentType;
    // One row: the text so far, what is typed, the rules, and the result. A limit of 0 means none.
    // A single line drops the newline, while a multi-line field turns a carriage return into one.
    // An integer accepts a minus only at the front, so "-1-2a3" gives "-123"; a decimal takes one
    // point, so "1.5" and ".2-" give "1.52". The limit counts the text already there as well.
    struct Case {
        const char* before;
        const char* typed;
        T type;
        int limit;
        bool multiLine;
        const char* after;
    } cases[] = {
        {"ab", "c\nd", T::Standard, 0, false, "abcd"},         {"ab", "c\rd", T::Standard, 0, true, "abc\nd"},
        {"", "-1-2a3", T::IntegerNumber, 0, false, "-123"},    {"1.5", ".2-", T::DecimalNumber, 0, false, "1.52"},
        {"", "a1_B2", T::Alphanumeric, 0, false, "a1B2"},      {"", "12a34", T::Pin, 3, false, "123"},
        {"中文", "字符串", T::Standard, 4, false, "中文字符"},  // the limit counts characters, not bytes
    };
    for (auto& c : cases)
        EXPECT_EQ(AppendTyped(c.before, c.typed, c.type, c.limit, c.multiLine), c.after)
            << c.before << " + " << c.typed;
}

TEST_F(FormWidgets, InputFieldTakesTypedTextWhileFocused) {
    auto* o = Box("Field", canvas, {1, 1, 1, 1}, {{0, 0}, {0, 0}, {0, 0}, {10, 70}, {80, 20}});
    auto* field = o->AddComponent<InputField>();
    field->textComponent = Label(o->transform());
    auto* hint = Label(o->transform());
    hint->SetText("Name...");
    field->placeholder = hint;
    field->caretBlinkRate = 0;  // a steady caret
    std::vector<std::string> values, ends;
    field->onValueChanged.Add([&](std::string v) { values.push_back(v); });
    field->onEndEdit.Add([&](std::string v) { ends.push_back(v); });
    Step();
    EXPECT_TRUE(hint->enabled());

    // Text that arrives without focus is dropped and not kept for later: the field gets only "Ab"
    // and "c" below.
    in().InjectText("ignored");  // not focused yet
    Step();
    EXPECT_EQ(field->text(), "");

    Click({50, 80});
    ASSERT_TRUE(field->isFocused());
    in().InjectText("Ab");
    Step();
    in().InjectText("c");
    Step();
    EXPECT_EQ(field->text(), "Abc");
    // The caret is part of the displayed text only; text() stays free of it.
    EXPECT_EQ(field->textComponent->text(), "Abc|");
    EXPECT_FALSE(hint->enabled());
    in().InjectKey(keys::Backspace, true);
    Step();
    in().InjectKey(keys::Backspace, false);
    // Return ends the edit of this field and adds no newline.
    in().InjectKey(keys::Return, true);
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->textComponent->text(), "Ab");
    // One notice for each frame that changed the text, not one for each character: "Ab" arrives
    // whole.
    EXPECT_EQ(values, (std::vector<std::string>{"Ab", "Abc", "Ab"}));
    EXPECT_EQ(ends, std::vector<std::string>{"Ab"});

    // A password shows stars; a press elsewhere ends the edit.
    field->contentType = InputContentType::Password;
    Click({50, 80});
    in().InjectText("x");
    Step();
    // The stored "Ab" plus the typed "x" make three stars, followed by the caret.
    EXPECT_EQ(field->textComponent->text(), "***|");
    // y = 10 is well below the field, which spans y 70 to 90.
    Click({50, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "Abx");
}

TEST_F(FormWidgets, MeshTextIsDrawnLikeTheInterfaceText) {
    auto* o = Box("Back", canvas, {0, 0, 0, 1}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* label = engine.scene().Create("Title", o->transform());
    ApplyRect(*label, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* t = label->AddComponent<MeshText>();
    // Three block characters, which fill nearly their whole cell, so the middle one surely covers
    // the pixel sampled at the centre.
    t->SetText("\u2587\u2587\u2587");
    t->SetFontSize(40);
    t->SetAlignment(static_cast<int>(TextAnchor::MiddleCenter));
    t->SetColor({1, 0, 0, 1});
    t->SetEnableWordWrapping(false);
    EXPECT_FALSE(t->enableWordWrapping());
    Step();
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(255, 0, 0));
    EXPECT_EQ(t->mesh().vertices.size(), 12u);  // one quad per character
}
