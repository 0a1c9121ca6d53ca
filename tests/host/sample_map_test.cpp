// The sample's map scene played by the player with its own scripts, driven by touches injected where the display
// puts them: a tap outside and inside the tutorial's hole, a drag that pans, a pinch that zooms.
#include <gtest/gtest.h>
#include "sample_copy.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "host/player.h"

namespace fs = std::filesystem;
using namespace vantor;
using engine::TouchPhase;
using engine::Vector2;

namespace {

constexpr int kScreenW = 750, kScreenH = 1334;

struct Touch {
    int finger;
    TouchPhase phase;
    Vector2 at;
};

/// What the player shows at chosen frames of the scripted input.
struct Seen {
    engine::Vector3 camera{0};
    float fieldOfView = 0;
    float keepLabelX = 0;
    bool tutorialShown = false;
    bool marchDrawn = false;
};

class SampleMap : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vantor-map-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        CopySample(root_ / "app");
    }
    void TearDown() override { fs::remove_all(root_); }

    /// Touches by frame, counted from the first frame after the scripts built the map.
    void At(int frame, std::vector<Touch> touches) { script_[frame] = std::move(touches); }
    void Look(int frame) { looks_.push_back(frame); }
    /// A finger that goes down at `from`, moves in `steps` frames to `to`, and lifts on the next frame.
    int Stroke(int frame, int finger, Vector2 from, Vector2 to, int steps) {
        Add(frame, {finger, TouchPhase::Began, from});
        for (int i = 1; i <= steps; ++i)
            Add(frame + i, {finger, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps)});
        Add(frame + steps + 1, {finger, TouchPhase::Ended, to});
        return frame + steps + 1;
    }

    int Play(long long frames) {
        PlayerOptions o;
        o.app = (root_ / "app").string();
        o.scene = "Scenes/Map.json";
        o.data = (root_ / "data").string();
        o.platform = engine::Platform::Android;
        o.screen = {kScreenW, kScreenH};
        o.headless = true;
        o.fixedStep = true;
        o.frames = frames;
        o.beforeFrame = [this](engine::Engine& e, long long) { Step(e); };
        return RunPlayer(o);
    }

    int Count(const std::string& line) const { return static_cast<int>(std::count(log_.begin(), log_.end(), line)); }

    std::vector<std::string> log_;
    std::map<int, Seen> seen_;

  private:
    void Add(int frame, Touch t) { script_[frame].push_back(t); }

    void Step(engine::Engine& e) {
        if (!capturing_) {
            e.logger().SetCapture(true);
            capturing_ = true;
        }
        for (auto& [type, text] : e.logger().Captured()) {
            log_.push_back(text);
            if (text == "Game.OnInitOK") built_ = 0;
        }
        e.logger().ClearCaptured();
        if (built_ < 0) return;
        // The map and its labels are built during the hand-over frame; the script starts once the labels stand
        // over their buildings.
        int frame = built_++ - 4;
        if (std::find(looks_.begin(), looks_.end(), frame) != looks_.end()) seen_[frame] = Look(e);
        if (auto it = script_.find(frame); it != script_.end())
            for (auto& t : it->second) e.Get<engine::InputState>().InjectTouch(t.finger, t.phase, t.at);
    }

    static Seen Look(engine::Engine& e) {
        Seen s;
        auto* cam = engine::Camera::main();
        if (cam) {
            s.camera = cam->transform()->position();
            s.fieldOfView = cam->fieldOfView;
        }
        if (auto* label = e.scene().Find("Labels/Name Keep")) s.keepLabelX = label->transform()->localPosition().x;
        if (auto* t = e.scene().Find("Tutorial")) s.tutorialShown = t->activeSelf();
        if (auto* m = e.scene().Find("Map/Marches/March"))
            if (auto* r = m->GetComponent<engine::Renderer>()) s.marchDrawn = r->enabled();
        return s;
    }

    fs::path root_;
    std::map<int, std::vector<Touch>> script_;
    std::vector<int> looks_;
    bool capturing_ = false;
    int built_ = -1;
};

}  // namespace

TEST_F(SampleMap, TutorialTapThenDragPinchAndSelect) {
    const Vector2 centre{kScreenW / 2.f, kScreenH / 2.f};
    Look(0);
    // Outside the hole the tutorial answers false and the map sees nothing.
    int end = Stroke(1, 0, {100, 200}, {100, 200}, 0);
    // Inside the hole, over the keep: the tutorial answers true, lets the tap through and ends. (Taps fall
    // inside cells, clear of the lines between them.)
    const Vector2 keep = centre + Vector2(30, 30);
    end = Stroke(end + 3, 0, keep, keep, 0);
    int afterTutorial = end + 2;
    Look(afterTutorial);
    // A drag 200 px to the right, 20 px a frame: the map follows the finger.
    end = Stroke(afterTutorial + 2, 0, centre, centre + Vector2(200, 0), 10);
    int afterDrag = end + 2;
    Look(afterDrag);
    // Two fingers moving apart zoom in; the camera does not pan meanwhile.
    int pinch = afterDrag + 2;
    Stroke(pinch, 0, centre - Vector2(100, 0), centre - Vector2(180, 0), 8);
    end = Stroke(pinch, 1, centre + Vector2(100, 0), centre + Vector2(180, 0), 8);
    int afterPinch = end + 1;
    Look(afterPinch);
    // A tap at the centre once the zoom has sprung back selects the cell now under it.
    int retap = afterPinch + 70;
    Look(retap);
    Stroke(retap, 0, centre + Vector2(0, 30), centre + Vector2(0, 30), 0);
    ASSERT_EQ(Play(200 + retap), 0);

    EXPECT_EQ(Count("tutorial tap false"), 1);
    EXPECT_EQ(Count("tutorial tap true"), 1);
    ASSERT_EQ(seen_.size(), 5u) << "the map was built and the script ran to its end";
    EXPECT_TRUE(seen_[0].tutorialShown);
    EXPECT_FALSE(seen_[afterTutorial].tutorialShown) << "the step ends with the tap inside its hole";

    // The drag began at its first point past 0.1 world units (20 px in); from there the point under the finger
    // stays under it, so the camera moved 180 px worth of map to the left.
    const Seen& before = seen_[0];
    const Seen& dragged = seen_[afterDrag];
    float unitsPerPixel = 2 * std::abs(before.camera.z) * std::tan(glm::radians(before.fieldOfView / 2)) / kScreenH;
    EXPECT_NEAR(dragged.camera.x, before.camera.x - 180 * unitsPerPixel, 1e-3f);
    EXPECT_NEAR(dragged.camera.y, before.camera.y, 1e-4f);
    EXPECT_NEAR(dragged.keepLabelX - before.keepLabelX, 180, 1) << "the name label follows its building";
    EXPECT_TRUE(dragged.marchDrawn);

    const Seen& pinched = seen_[afterPinch];
    EXPECT_LT(pinched.fieldOfView, 40) << "zoomed in to one step past the limit";
    EXPECT_NEAR(pinched.camera.x, dragged.camera.x, 1e-5f);
    EXPECT_GE(seen_[retap].fieldOfView, 50) << "sprung back into the resting band";

    // The tap through the hole selected the keep; the re-tap, the cell under the panned camera. The drag and the
    // pinch raised no click.
    auto selected = [&](int x, int y) { return Count("selected " + std::to_string(x) + "," + std::to_string(y)); };
    EXPECT_EQ(selected(0, 0), 1);
    EXPECT_EQ(selected(static_cast<int>(std::floor(dragged.camera.x)), 0), 1);
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](auto& l) { return l.rfind("selected ", 0) == 0; }), 2);
}
