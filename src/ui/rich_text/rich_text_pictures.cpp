// The pictures of a rich text: the cache of slot sizes and sprites, the loads behind it, and the child objects
// that show the pictures of the current lines.
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "ui/rich_text/rich_text.h"
#include "ui/rich_text/rich_text_style.h"
#include "ui/widgets/buttons.h"

namespace vantor {
namespace {

using P = RichTextParser;

bool IsShownKind(std::int32_t kind) {
    return kind == P::RICHTEXT_EMOTE_BASE || kind == P::RICHTEXT_RES_PATH_BASE || kind == P::RICHTEXT_CICON_BASE;
}

std::string Get(const RichTextArgParams& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

}  // namespace

RichText::AssetData RichText::NewAssetData(std::shared_ptr<engine::Sprite> sprite) const {
    AssetData entry{std::move(sprite), m_PreWidth, m_PreHeight};
    // A reference child sets the height; the width keeps the slot's proportions.
    auto* child = transform()->Find(m_RefHeightGoName);
    if (auto* ref = child ? child->sceneObject()->GetComponent<engine::RectTransform>() : nullptr) {
        entry.height = ref->sizeDelta().y;
        entry.width = m_PreWidth * (entry.height / m_PreHeight);
    }
    return entry;
}

void RichText::PreLoadAsset() {
    for (const auto& [key, kind] : m_Markup.preLoadAsset) {
        if (!IsShownKind(kind)) continue;
        auto it = m_AssetDataDict.find(key);
        const bool known = it != m_AssetDataDict.end() && it->second.obj;
        // A sprite that is known or on its way is not asked for again: every request holds a bundle reference.
        std::shared_ptr<engine::Sprite> sprite;
        if (!known && !m_PendingLoads.contains(key)) sprite = LoadAsset(key, kind);
        if (it == m_AssetDataDict.end()) {
            m_AssetDataDict.emplace(key, NewAssetData(std::move(sprite)));
        } else if (!it->second.obj && sprite) {
            it->second.obj = std::move(sprite);
        }
    }
}

std::shared_ptr<engine::Sprite> RichText::LoadAsset(const std::string& key, std::int32_t kind) {
    const RichTextArgParams params =
        kind == P::RICHTEXT_EMOTE_BASE ? P::ParseArgParams(key) : P::ParseIconArgParams(key);
    std::string ab = Get(params, "ab"), sp = Get(params, "sp");
    // A resource key carries no parameters: it is a path whose last part names the sprite.
    if (kind == P::RICHTEXT_RES_PATH_BASE && key.find('?') == std::string::npos) {
        if (auto slash = key.rfind('/'); slash != std::string::npos)
            ab = key.substr(0, slash), sp = key.substr(slash + 1);
    }
    auto registry = RichTextStyle::Instance();
    const std::string pool = std::string(RichTextStyle::kEmotePoolPrefix) + sp;
    if (registry->m_poolMgr && registry->m_poolMgr->HasPool(pool))
        return std::dynamic_pointer_cast<engine::Sprite>(registry->m_poolMgr->PoolObject(pool));
    if (!registry->m_resMgr || sp.empty()) return nullptr;
    const std::string bundle = ab.starts_with("UI/TPSheet") ? ab : "UI/TPSheet/" + ab;
    m_PendingLoads.insert(key);
    engine::Ref<RichText> self(this);
    registry->m_resMgr->LoadSprite(bundle, sp, [self, key](const std::shared_ptr<engine::Object>& obj) {
        // The text may be gone by the time its picture arrives.
        if (auto* text = self.Get()) text->AysLoad(key, std::dynamic_pointer_cast<engine::Sprite>(obj));
    });
    return nullptr;
}

void RichText::AysLoad(const std::string& key, const std::shared_ptr<engine::Sprite>& obj) {
    m_PendingLoads.erase(key);
    if (!obj) return;
    // Kept in the cache, so that the next mesh rebuild shows it at once.
    if (auto it = m_AssetDataDict.find(key); it != m_AssetDataDict.end()) it->second.obj = obj;
    for (auto& p : m_Pictures) {
        if (p.slot.assetPath != key) continue;
        p.obj = obj;
        auto* shown = p.preObj.Get();
        if (auto* image = shown ? shown->GetComponent<engine::Image>() : nullptr) {
            image->SetSprite(obj);
            image->SetColor({1, 1, 1, 1});
        }
    }
}

void RichText::CollectPictures() {
    m_Pictures.clear();
    for (const auto& line : m_Lines) {
        for (const auto& slot : line.pictures) {
            auto it = m_AssetDataDict.find(slot.assetPath);
            m_Pictures.push_back({slot, line.z, it == m_AssetDataDict.end() ? nullptr : it->second.obj, {}});
        }
    }
}

void RichText::ClearAssetGo() {
    auto& scene = engine().scene();
    for (auto* marker : sceneObject()->GetComponentsInChildren(AssetIdentify::StaticClass()))
        if (marker->sceneObject() != sceneObject()) scene.Destroy(marker->sceneObject());
}

void RichText::UpdateAssetGo() {
    ClearAssetGo();
    auto& scene = engine().scene();
    for (auto& p : m_Pictures) {
        p.preObj = {};
        if (!IsShownKind(p.slot.aType)) continue;
        auto* go = scene.Create("RichTextPicture", transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        image->raycastTarget = raycastTarget;
        if (p.obj) {
            image->SetSprite(p.obj);
            image->SetColor({1, 1, 1, 1});
        } else {
            p.preObj = go;  // a transparent placeholder until the picture arrives
            image->SetColor({1, 1, 1, 0});
        }
        go->AddComponent<AssetIdentify>();
        rt->SetPivot({0, 0});
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        go->transform()->SetLocalPosition({p.slot.x, p.slot.y, p.z});
        rt->SetSizeDelta({p.slot.width, p.slot.height});
    }
    AdaptSizeToPictures();
}

void RichText::AdaptSizeToPictures() {
    auto* rt = rectTransform();
    if (!rt || !m_IsAutoAdaptiveWidthHeight) return;
    using H = engine::HorizontalWrapMode;
    using V = engine::VerticalWrapMode;
    const auto h = static_cast<H>(horizontalOverflow());
    const auto v = static_cast<V>(verticalOverflow());
    const engine::Vector2 size = rt->sizeDelta();
    engine::Vector2 wanted = size;
    if (h == H::Overflow) wanted.x = m_PreferredWidth;
    if (v == V::Overflow) wanted.y = m_PreferredHeight;
    // The same size again would only mark the text for another mesh.
    if (wanted != size) rt->SetSizeDelta(wanted);
}

}  // namespace vantor
