/*
 * Turns keys into text or sprites for the current language of Lang. A text key is trimmed, looked
 * up, passed through the optional callback and written between its prefix and suffix into the
 * object's text component. A picture builds a bundle name from the language, asks the
 * ResourceManager for the sprite and applies it when the answer comes. A third component hands a
 * font the characters it must hold, from a list kept by an engine service.
 */
#include "ui/text/localization.h"

#include <fstream>
#include <sstream>

#include "common/facade.h"
#include "common/util.h"
#include "engine/canvas/mesh_text.h"
#include "engine/canvas/text.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "resources/resource_manager.h"
#include "ui/text/lang.h"

namespace vantor {

// Visits Localization components only; a LocalizationImage needs its own ReloadImage call to
// follow a new language.
void Lang::Reload() {
    for (auto* o : engine().scene().All()) {
        for (auto* c : o->GetComponents(Localization::StaticClass()))
            if (c->isActiveAndEnabled()) static_cast<Localization*>(c)->reload();
    }
}

void Localization::Start() {
    if (!m_TextKey.empty()) SetTextKey(m_TextKey);
}

std::string Localization::HandleText(const std::string& key) const {
    auto trimmed = TrimKey(key);
    // A key of white space alone skips both lookup and callback, so SetTextKey then shows just the
    // prefix and suffix.
    if (trimmed.empty()) return {};
    auto* lang = Lang::instance();
    std::string text = lang ? lang->GetValue(trimmed) : trimmed;
    return m_textCallback ? m_textCallback(text) : text;
}

void Localization::SetTextKey(const std::string& key) {
    if (key.empty()) {
        m_TextKey.clear();
        Show("");
        return;
    }
    // key may be m_TextKey itself, as in Start and reload(); assigning a string to itself keeps
    // its value.
    m_TextKey = key;
    Show(m_TextBegin + HandleText(key) + m_TextEnd);
}

void Localization::Show(const std::string& text) {
    // The interface text first; the second text component only on an object without one.
    engine::Text* shown = nullptr;
    for (auto& c : sceneObject()->components()) {
        auto* t = c->As<engine::Text>();
        if (!t || c->destroying()) continue;
        if (!c->As<engine::MeshText>()) {
            shown = t;
            break;
        }
        if (!shown) shown = t;
    }
    if (shown) shown->SetText(text);
}

std::string LocalizationImage::BundleFor(const std::string& stem) {
    // The parts are joined without a separator: stem "Icons" with language "en" gives
    // "UI/TPSheetNew/Iconsen". Without an engine there is no Lang, and the name ends with the
    // stem.
    auto* lang = Lang::instance();
    return "UI/TPSheetNew/" + stem + (lang ? lang->GetLangType() : std::string());
}

void LocalizationImage::Start() {
    m_image = sceneObject()->GetComponent<engine::Image>();
    if (m_image && m_Auto) SetSpriteName(m_ABName, m_SpriteName, nullptr);
}

void LocalizationImage::SetSpriteName(const std::string& abName, const std::string& name, Completed onCompleted) {
    // Refused before anything is stored, so the previous names, callback and pending request stay
    // as they were.
    if (abName.empty() || name.empty()) {
        Util::LogError("the ab or name is null ab = " + abName + " name = " + name);
        return;
    }
    m_ABName = abName;
    m_SpriteName = name;
    mOnCompleted = std::move(onCompleted);
    LoadImage(BundleFor(abName));
}

void LocalizationImage::ReloadImage() {
    LoadImage(BundleFor(m_ABName));
}

void LocalizationImage::LoadImage(const std::string& ab) {
    if (ab.empty() || m_SpriteName.empty()) return;
    if (!m_image) m_image = sceneObject()->GetComponent<engine::Image>();
    // Emptied before the request, so the old sprite is gone even when no resource manager is
    // found.
    if (auto* img = m_image.Get()) img->SetSprite(nullptr);
    auto* f = Facade::Instance();
    auto* resources = f ? f->GetManager<ResourceManager>("ResourceManager") : nullptr;
    if (!resources) return;
    // Only the latest request shows: an earlier one that answers late is dropped.
    const auto request = ++request_;
    // The answer may come after this component is gone, hence the Ref. If request 2 is made before
    // 1 answers, 1 no longer matches request_, and its answer touches neither the sprite nor the
    // callback.
    engine::Ref<LocalizationImage> self = this;
    resources->LoadSprite(ab, m_SpriteName, [self, request](const ResourceManager::Asset& asset) {
        auto* me = self.Get();
        if (!me || me->request_ != request) return;
        me->SetImage(asset);
    });
}

void LocalizationImage::SetImage(const std::shared_ptr<engine::Object>& obj) {
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(obj);
    // A null object passes, clears the picture and hands null to the callback; an object of
    // another type ends here with no callback.
    if (obj && !sprite) return;
    if (auto* img = m_image ? m_image.Get() : sceneObject()->GetComponent<engine::Image>()) img->SetSprite(sprite);
    if (mOnCompleted) mOnCompleted(obj.get());
}

namespace {
// Characters the game's fonts must always hold when no list ships with the application.
constexpr const char* kBuiltInCharacters =
    "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能"
    "好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外但身些与高意进"
    "把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使"
    "教西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件"
    "安表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制解各任至清物台象记边共风战干接它许八特觉望"
    "直服毛林题建南度统色字请交爱让认算论百吃义科怎元社术结六功指思非流每青管夫连远资队跟带花快条院变联言权往展该领传近"
    "留红治决周保达办运武半候七必城父强步完革深区即求品士转量空甚众技轻程告江语英基派满式李息写呢识极令黄德收脸钱党倒未"
    "持取设始版双历越史商千片容研像找友孩站广改议形委早房音火际则首单据导影失拿网香似斯专石若兵弟谁校读志飞观争究包组造"
    "落视济喜离虽坐集编宝谈府拉黑且随格尽剑讲布杀微怕母调局根曾准团段终乐切级克精哪官示冷域读确定倒计时跑马灯切换语言";
}  // namespace

namespace {
/// The engine's list of characters to pre-render, read from its data path on first use.
struct BrokenWordList : engine::Service {
    explicit BrokenWordList(engine::Engine& e) {
        std::ifstream in(e.device().dataPath + "/config/chinese.txt", std::ios::binary);
        // What counts is that the file opens: an empty file gives an empty list, not the built-in
        // one.
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
        } else {
            text = kBuiltInCharacters;
        }
    }
    std::string text;
};
}  // namespace

const std::string& FixedTextBroken::chineseTxt() const {
    return engine().Get<BrokenWordList>().text;
}

void FixedTextBroken::FixBrokenWord() {
    if (baseFont) baseFont->RequestCharactersInTexture(chineseTxt(), 16, 0);
}

}  // namespace vantor
