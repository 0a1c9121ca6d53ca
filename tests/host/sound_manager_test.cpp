/*
 * Exercises SoundManager without real audio or bundles, using a fake backend whose sources are
 * plain components and a fake loader that answers from a map. A request goes from the manager to
 * the loader, and the clip it answers with is put on a source made by the backend, where the tests
 * read it back. Nothing ends by itself: a test ends a clip by clearing the source's playing flag,
 * runs frames to let the queue notice, and calls Deliver to release answers that were held back.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "common/app_const.h"
#include "common/facade.h"
#include "engine/animation/armature.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "host/sound/sound_manager.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace vantor {
namespace {

// Stands for a loaded clip; the name is its whole content, and it is what the tests compare.
class FakeClip : public engine::Object {
    VANTOR_CLASS(FakeClip, engine::Object, "Test.FakeClip")

  public:
    explicit FakeClip(std::string n = {}) : name(std::move(n)) {}
    std::string name;
};
template <class C>
void FakeClip::Describe(C&) {}

// An audio source that plays until the test ends its clip.
class FakeAudio : public engine::Component {
    VANTOR_CLASS(FakeAudio, engine::Component, "Test.FakeAudio")

  public:
    std::shared_ptr<engine::Object> clip;
    float volume = 1;
    bool loop = false;
    bool playing = false;
    int plays = 0;
    std::vector<std::string> shots;  // one-shots, by clip name
};
// Only the clip, volume and loop are described as fields; playing, plays and shots are bookkeeping
// for the tests.
template <class C>
void FakeAudio::Describe(C& c) {
    c.Field("clip", &FakeAudio::clip);
    c.Field("volume", &FakeAudio::volume);
    c.Field("loop", &FakeAudio::loop);
}

// Adapts a FakeAudio to the manager's source interface. The state lives in the component, so
// several FakeSource objects may wrap the same one and agree.
class FakeSource : public SoundSource {
  public:
    explicit FakeSource(FakeAudio* a) : SoundSource(a) {}
    // The cast holds because the constructor accepts nothing but a FakeAudio. The result can be
    // null, which clip() and isPlaying() allow for; the other methods need a component.
    FakeAudio* audio() const { return static_cast<FakeAudio*>(component()); }
    std::shared_ptr<engine::Object> clip() const override { return audio() ? audio()->clip : nullptr; }
    void SetClip(std::shared_ptr<engine::Object> c) override { audio()->clip = std::move(c); }
    float volume() const override { return audio()->volume; }
    void SetVolume(float v) override { audio()->volume = v; }
    bool loop() const override { return audio()->loop; }
    void SetLoop(bool on) override { audio()->loop = on; }
    bool isPlaying() const override { return audio() && audio()->playing; }
    void Play() override {
        // Without a clip the call still counts as a play, but the source does not become a playing
        // one.
        audio()->playing = audio()->clip != nullptr;
        ++audio()->plays;
    }
    void Stop() override { audio()->playing = false; }
    // One-shots leave clip and playing alone, so they show up in shots and not in
    // Sound::Playing().
    void PlayOneShot(const std::shared_ptr<engine::Object>& c) override {
        audio()->shots.push_back(static_cast<FakeClip&>(*c).name);
    }
};

class FakeBackend : public SoundBackend {
  public:
    std::unique_ptr<SoundSource> AddSource(engine::SceneObject& obj) override {
        return std::make_unique<FakeSource>(obj.AddComponent<FakeAudio>());
    }
    // Wraps a source already on the object and answers null if there is none, whereas AddSource
    // adds a new component on each call.
    std::unique_ptr<SoundSource> SourceOn(engine::SceneObject& obj) override {
        auto* a = obj.GetComponent<FakeAudio>();
        return a ? std::make_unique<FakeSource>(a) : nullptr;
    }
    bool HasSource(const engine::SceneObject& obj) const override { return obj.GetComponent<FakeAudio>(); }
    std::shared_ptr<engine::Object> FileClip(const std::string& path) override {
        // Counted before the lookup, so a failed load adds to fileLoads as well; that is how a
        // test can tell whether a missing file was tried again.
        ++fileLoads;
        if (!files.count(path)) throw std::runtime_error(path + ": no such file");
        return std::make_shared<FakeClip>(path);
    }
    std::string ClipName(const engine::Object& clip) const override {
        // An object of another class gives an empty name instead of a bad cast.
        auto* f = clip.As<FakeClip>();
        return f ? f->name : std::string();
    }
    std::set<std::string> files;  // of the application folder
    int fileLoads = 0;
};

// Bundles as a map; answers wait until Deliver unless `immediate`.
class FakeLoader : public ClipLoader {
  public:
    std::map<std::string, std::shared_ptr<FakeClip>> clips;  // "bundle/name"
    std::set<std::string> brokenBundles;
    std::vector<std::string> asked;
    std::vector<std::function<void()>> pending;
    bool immediate = true;

    std::shared_ptr<FakeClip> Put(const std::string& ab, const std::string& name) {
        return clips[ab + "/" + name] = std::make_shared<FakeClip>(name);
    }
    // The lookup runs when the answer is delivered, not when the clip is asked for, so a held
    // request sees clips and broken bundles as they are by then. The names and the callback are
    // captured by value because the answer may outlive this call.
    void Load(const std::string& ab, const std::string& name, Done done) override {
        asked.push_back(ab + "/" + name);
        auto answer = [this, ab, name, done] {
            // Checked before the map, so a broken bundle answers Unavailable even for a clip that
            // was put in it.
            if (brokenBundles.count(ab)) return done(ClipAnswer::Unavailable, nullptr);
            auto it = clips.find(ab + "/" + name);
            if (it == clips.end()) return done(ClipAnswer::Missing, nullptr);
            done(ClipAnswer::Loaded, it->second);
        };
        if (immediate)
            answer();
        else
            pending.push_back(answer);
    }
    void Deliver() {
        // The list is taken out before any answer runs, because an answer may ask for more clips
        // and so append to pending. Those new requests wait for the next Deliver, which lets a
        // test look at the state between two rounds of loading.
        auto now = std::move(pending);
        pending.clear();
        for (auto& a : now) a();
    }
};

// Gives each test a manager wired to the fakes, with "click" and "boom" in one bundle and "theme"
// in another. The tests keep pointers to the FakeAudio components, which stay valid when the
// manager adds further sources.
struct Sound : ::testing::Test {
    engine::Engine engine;
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    SoundManager* sound = nullptr;

    void SetUp() override {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        engine.classes().Add<FakeAudio>();
        engine.Get<SoundBackends>().backend = backend;
        sound = engine.scene().Create("GameManager")->AddComponent<SoundManager>();
        sound->SetLoader(loader);
        loader->Put("sfx", "click");
        loader->Put("sfx", "boom");
        loader->Put("music", "theme");
    }
    void TearDown() override { engine.Shutdown(); }
    // Sources are numbered in the order they were created; at() throws for an index that does not
    // exist.
    FakeAudio* Effect(std::size_t i) const { return static_cast<FakeSource&>(*sound->effectSources().at(i)).audio(); }
    // Needs a background source to exist: backgroundSource() is null until a background clip has
    // been loaded.
    FakeAudio* Background() const { return static_cast<FakeSource*>(sound->backgroundSource())->audio(); }
    // Lists the playing effects in source order, each name followed by a space, so "click boom "
    // is two sounds and an empty string is silence.
    std::string Playing() const {
        std::string out;
        for (auto& s : sound->effectSources())
            if (s->isPlaying()) out += static_cast<FakeClip&>(*s->clip()).name + " ";
        return out;
    }
};

TEST_F(Sound, SourcesAreChildrenOfTheManager) {
    sound->PlaySound("sfx", "click");
    sound->PlayBackgroundSound("music", "theme");
    std::vector<std::string> names;
    for (auto* child : sound->transform()->children()) names.push_back(child->sceneObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"tempAudio", "effectSound", "BackgroundSound"}));
    EXPECT_TRUE(Background()->loop);
    EXPECT_TRUE(Background()->playing);
}

TEST_F(Sound, APlayingClipIsNotRestartedAndVolumeZeroOrMinusOneStopsIt) {
    const std::pair<float, const char*> cases[] = {{0.f, "click"}, {-1.f, "boom"}};
    // Each stopping volume gets its own clip because both passes share one manager, where the
    // first clip is still playing during the second pass.
    for (auto [stopVolume, clip] : cases) {
        SCOPED_TRACE(clip);
        // Sources from the first pass stay in the list: the first pass uses indices 0 and 1, the
        // second starts with before = 2 and uses 2 and 3.
        std::size_t before = sound->effectSources().size();
        sound->PlaySound("sfx", clip, 0.5f);
        auto* first = Effect(before);
        EXPECT_EQ(first->plays, 1);
        sound->PlaySound("sfx", clip, 0.8f);
        EXPECT_EQ(first->plays, 1);  // not restarted, volume untouched
        EXPECT_EQ(first->volume, 0.5f);

        sound->PlaySound("sfx", clip, stopVolume);
        EXPECT_FALSE(first->playing);
        EXPECT_FALSE(first->enabled());
        EXPECT_FALSE(first->loop);
        sound->PlaySound("sfx", clip);  // the disabled source is not reused
        // The size must hold before Effect(before + 1) is read.
        ASSERT_EQ(sound->effectSources().size(), before + 2);
        EXPECT_TRUE(Effect(before + 1)->playing);
    }
}

TEST_F(Sound, StoppedSourcesAreReusedForTheirOwnClipOnly) {
    sound->PlaySound("sfx", "click");
    sound->PlaySound("sfx", "boom");
    EXPECT_EQ(Playing(), "click boom ");
    sound->StopAllEffect();
    // Unlike a stop by volume, StopAllEffect leaves the source enabled, and that is what lets it
    // be used again.
    EXPECT_TRUE(Effect(0)->enabled());
    // Here -1 starts the clip at the effect volume, because "boom" is no longer playing; on a
    // playing clip the same value would stop it. Source 0 is idle too but holds "click", so the
    // count stays at 2 and source 1 plays a second time.
    sound->PlaySound("sfx", "boom", -1, true);
    EXPECT_EQ(sound->effectSources().size(), 2u);
    EXPECT_EQ(Effect(1)->plays, 2);
    EXPECT_TRUE(Effect(1)->loop);
}

TEST_F(Sound, EffectSwitchAndVolumes) {
    sound->PlaySound("sfx", "click");
    sound->SetEffectSoundEnable(false);
    sound->PlaySound("sfx", "boom");
    EXPECT_EQ(Playing(), "click ");  // playing effects go on; new ones do not start
    sound->SetEffectSoundEnable(true);
    sound->PlaySound("sfx", "boom", 0.3f);
    // 1.5 is limited to 1 and reaches the sources already there, so "boom", started at 0.3, goes
    // to 1 as well.
    sound->SetEffectSoundVal(1.5f);
    EXPECT_EQ(sound->EffectSoundVal(), 1.f);
    EXPECT_EQ(Effect(0)->volume, 1.f);
    EXPECT_EQ(Effect(1)->volume, 1.f);
    sound->SetEffectSoundVal(0.25f);
    // Everything is stopped first, since asking for a playing "click" at the default volume would
    // stop it and not play it.
    sound->StopAllEffect();
    sound->PlaySound("sfx", "click");  // -1: the effect volume
    EXPECT_EQ(Effect(0)->volume, 0.25f);
    sound->SetBackgroundVolume(-3);
    EXPECT_EQ(sound->BackgroundVolume(), 0.f);
}

TEST_F(Sound, BackgroundSwitch) {
    sound->PlayBackgroundSound("music", "theme");
    // The same source serves each background clip, so this pointer stays good after the change to
    // "battle".
    auto* bg = Background();
    sound->SetBackgroundEnable(true);  // no change: not restarted
    EXPECT_EQ(bg->plays, 1);
    sound->SetBackgroundEnable(false);
    EXPECT_FALSE(bg->playing);
    loader->Put("music", "battle");
    sound->PlayBackgroundSound("music", "battle");
    EXPECT_EQ(static_cast<FakeClip&>(*bg->clip).name, "battle");  // given its clip, left stopped
    EXPECT_FALSE(bg->playing);
    sound->SetBackgroundEnable(true);
    EXPECT_TRUE(bg->playing);
    // One play for "theme" and one for switching back on; neither the repeated enable nor the clip
    // given while switched off added to the count.
    EXPECT_EQ(bg->plays, 2);
}

TEST_F(Sound, ClipsLoadOnceAndVariantsPlayAtRandom) {
    sound->PlaySound("sfx", "click");
    sound->StopAllEffect();
    sound->PlaySound("sfx", "click");
    // Both plays came from a single request, the second from the manager's cache.
    EXPECT_EQ(loader->asked, (std::vector<std::string>{"sfx/click"}));

    sound->StopAllEffect();
    loader->asked.clear();
    // Answers are held from here on, so the failed lookup and the loading of the variants can be
    // seen as separate steps.
    loader->immediate = false;
    for (auto* n : {"hit_1", "hit_2", "hit_3"}) loader->Put("sfx", n);
    sound->PlaySound("sfx", "hit");
    loader->Deliver();  // "hit" is missing: the three variants are asked for at once
    EXPECT_EQ(loader->asked, (std::vector<std::string>{"sfx/hit", "sfx/hit_1", "sfx/hit_2", "sfx/hit_3"}));
    EXPECT_EQ(Playing(), "");  // nothing cached yet when they were asked for
    // The second delivery answers the three variant requests, which were made while the first was
    // running.
    loader->Deliver();
    // A fixed seed makes the draws repeat from run to run. If the variants are equally likely, 40
    // draws miss a given one with a chance of (2/3)^40, less than one in a million.
    engine.Get<engine::Random>().Seed(7);
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        // Silences the previous draw, so that only the variant picked in this round is heard, and
        // so that picking it again plays it instead of stopping it.
        sound->StopAllEffect();
        sound->PlaySound("sfx", "hit");
        for (auto& s : sound->effectSources())
            if (s->isPlaying()) heard.insert(static_cast<FakeClip&>(*s->clip()).name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"hit_1", "hit_2", "hit_3"}));
    EXPECT_EQ(loader->asked.size(), 4u);  // all from the cache
}

TEST_F(Sound, ABundleThatCannotOpenIsSilence) {
    // SetUp did put "theme" in this bundle, so the silence comes from the bundle being unavailable
    // and not from a missing clip.
    loader->brokenBundles.insert("music");
    sound->PlayBackgroundSound("music", "theme");
    sound->PlaySound("music", "theme");
    EXPECT_EQ(sound->backgroundSource(), nullptr);
    EXPECT_TRUE(sound->effectSources().empty());
    // One request from each of the two calls; a Missing answer would have been followed by
    // requests for the numbered variants.
    EXPECT_EQ(loader->asked.size(), 2u);  // no variants for a bundle that is not there
}

TEST_F(Sound, TheQueueAdvancesWhenAClipEnds) {
    sound->PlaySoundQue("sfx", "click");
    sound->PlaySoundQue("sfx", "boom", -1, true);
    EXPECT_EQ(Playing(), "click ");
    // The first request started inside its own call and no longer counts as waiting.
    EXPECT_EQ(sound->waitingCount(), 1u);
    engine.Frame(0.1);
    EXPECT_EQ(Playing(), "click ");
    // The frame before this one changed nothing, as the clip was still playing; the queue moves on
    // only in the frame after the flag is cleared.
    Effect(0)->playing = false;  // the clip ended
    engine.Frame(0.1);
    EXPECT_EQ(Playing(), "boom ");
    EXPECT_FALSE(Effect(1)->loop);  // queued requests do not loop
    EXPECT_FALSE(Effect(0)->enabled());
    sound->StopAllEffect();
    // The queue learns that "boom" was stopped in a frame, and with nothing left waiting it then
    // goes idle.
    engine.Frame(0.1);
    EXPECT_FALSE(sound->isQueuePlaying());
    sound->PlaySoundQue("sfx", "click");  // a new round starts at once
    EXPECT_EQ(Playing(), "click ");
}

TEST_F(Sound, TheQueueAdvancesWhenARequestPlaysNothing) {
    loader->brokenBundles.insert("gone");
    loader->immediate = false;
    sound->PlaySoundQue("gone", "x");     // fails to load: never answered by the bundle
    sound->PlaySoundQue("sfx", "nope");   // missing, and no variants
    sound->PlaySoundQue("sfx", "click");  // played
    // The loop delivers, then runs a frame, until something is heard. "nope" alone takes two
    // deliveries, one for its own name and one for its variants; the limit of six keeps a stuck
    // queue from hanging the test.
    for (int i = 0; i < 6 && Playing().empty(); ++i) {
        loader->Deliver();
        engine.Frame(0.1);
    }
    EXPECT_EQ(Playing(), "click ");
    EXPECT_EQ(sound->waitingCount(), 0u);

    // Not played: effects switched off, or the clip already playing (at a volume that does not stop it).
    Effect(0)->playing = false;
    engine.Frame(0.1);
    EXPECT_FALSE(sound->isQueuePlaying());
    sound->SetEffectSoundEnable(false);
    loader->immediate = true;
    sound->PlaySoundQue("sfx", "boom");
    sound->SetEffectSoundEnable(true);
    sound->PlaySound("sfx", "click");
    // "click" is already playing, and a volume of 1 neither restarts nor stops it. No source
    // starts for this request, so the queue has to get past it without a clip end to wait for.
    sound->PlaySoundQue("sfx", "click", 1);
    sound->PlaySoundQue("sfx", "boom");
    for (int i = 0; i < 4; ++i) engine.Frame(0.1);
    EXPECT_EQ(Playing(), "click boom ");
}

// Skeleton sound events reach the manager as the effect-sound player: a cached clip by its name, else a file of
// the application folder, loaded once; a missing file is told once and then plays nothing.
TEST_F(Sound, ArmatureSoundEventsPlayOneShotsOnTheObjectsSource) {
    auto& facade = Facade::Install([]() -> std::unique_ptr<Facade> { return std::make_unique<Facade>(); });
    // The armature handler is given no reference to the manager, so it has to be registered under
    // this name for the events to reach it.
    facade.AddManager(ManagerName::Sound, sound);
    backend->files = {"Resources/Sounds/step.wav"};
    sound->PlaySound("sfx", "boom");  // cached under its asset name from now on
    auto* hero = engine.scene().Create("hero");
    auto* armature = hero->AddComponent<engine::Armature>();
    auto* audio = hero->AddComponent<FakeAudio>();
    // Covers the three outcomes: "step" names an existing file, "hit" the clip cached as "boom",
    // and "lost" a file the backend does not have.
    hero->AddComponent<ArmatureEventHandler>()->m_AudioEvents = {
        {"step", "Resources/Sounds/step.wav"}, {"hit", "boom"}, {"lost", "Resources/Sounds/none.wav"}};
    engine.Frame(0.1);
    for (const char* name : {"step", "hit", "lost", "step", "lost"})
        armature->DispatchEvent({"soundEvent", name, "walk"});
    // Five events give three one-shots, because both "lost" events play nothing.
    EXPECT_EQ(audio->shots,
              (std::vector<std::string>{"Resources/Sounds/step.wav", "boom", "Resources/Sounds/step.wav"}));
    // One load for step.wav and one failed attempt for none.wav; the second event of each does not
    // go back to the backend.
    EXPECT_EQ(backend->fileLoads, 2);
    // Counts every captured line that mentions the missing file, so two "lost" events must produce
    // exactly one line between them.
    int errors = 0;
    for (auto& [level, text] : engine.logger().Captured())
        if (text.find("none.wav") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);

    sound->SetEffectSoundEnable(false);
    armature->DispatchEvent({"soundEvent", "hit", "walk"});
    // The count is still three, so the switch for effects silences one-shots from armature events
    // too.
    EXPECT_EQ(audio->shots.size(), 3u);
    EXPECT_FALSE(sound->HasAudioSource(*engine.scene().Create("bare")));
    // The manager belongs to this test's engine, so its entry is taken out before TearDown shuts
    // the engine down.
    facade.RemoveManager(ManagerName::Sound);
}

TEST_F(Sound, ScriptsPlayAndSwitch) {
    auto& r = engine.classes();
    script::RegisterScriptClasses(r);
    script::Register<SoundManager>(r);
    script::Machine m(engine);
    m.InstallClasses(r);
    // Covers methods called with and without their trailing arguments, and properties that are
    // both written and read back.
    ASSERT_TRUE(m.DoString(R"(
        function Run(s)
            s:PlayBackgroundSound("music", "theme")
            s:PlaySound("sfx", "click")
            s:PlaySound("sfx", "boom", 0.5, true)
            s:PlaySoundQue("sfx", "click")
            s.EffectSoundVal = 2
            s.BackgroundEnable = false
            return s.EffectSoundVal, s.BackgroundEnable, s.EffectSoundEnable, s.BackgroundVolume
        end)"));
    std::vector<script::Value> args{script::Value(static_cast<engine::Object*>(sound))};
    auto out = m.CallFunction("Run", args);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 4u);
    // The script wrote 2 and reads back 1, so the limit on the volume applies to the property as
    // well.
    EXPECT_EQ((*out)[0].AsNumber(), 1.0);
    EXPECT_EQ((*out)[1].AsBool(), false);
    EXPECT_EQ((*out)[2].AsBool(), true);
    EXPECT_EQ((*out)[3].AsNumber(), 1.0);
    EXPECT_FALSE(Background()->playing);
    // The queued click at the default volume -1 found its clip playing, and so stopped it.
    EXPECT_EQ(Playing(), "boom ");
    // "boom" was the second effect to start, hence source 1, and its loop flag is the fourth
    // argument in the script.
    EXPECT_TRUE(Effect(1)->loop);
    EXPECT_FALSE(sound->isQueuePlaying());
    // The machine runs on the fixture's engine, so it is closed here, ahead of the shutdown in
    // TearDown.
    m.Close();
}

}  // namespace
}  // namespace vantor
