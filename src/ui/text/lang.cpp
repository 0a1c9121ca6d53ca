/*
 * Keeps one string table for the current language, held in a slot on the engine. Callers go
 * through Lang::instance(), which finds or creates the component; AddLang then fills the table and
 * GetValue reads it. Writing langType directly empties the table at the next Update, while SetLang
 * leaves it filled.
 */
#include "ui/text/lang.h"

#include "engine/core/engine.h"
#include "engine/core/instance_slot.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vantor {

std::string TrimKey(const std::string& key) {
    const char* ws = " \t\r\n\v\f";
    auto first = key.find_first_not_of(ws);
    // Without this return, substr would throw on a blank key. For "  a b " first is 2 and last is
    // 4, so three characters remain.
    if (first == std::string::npos) return {};
    auto last = key.find_last_not_of(ws);
    return key.substr(first, last - first + 1);
}

using LangSlot = engine::InstanceSlot<Lang>;

Lang* Lang::instance() {
    if (auto* l = LangSlot::Current()) return l;
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (auto* o : e->scene().All()) {
        // A disabled table is passed over, so a new one may be created beside it.
        if (auto* l = o->GetComponent<Lang>(); l && l->isActiveAndEnabled()) {
            LangSlot::Set(*e, l);
            return l;
        }
    }
    auto* l = e->scene().Create("lang")->AddComponent<Lang>();
    LangSlot::Set(*e, l);
    return l;
}

void Lang::OnDestroy() {
    LangSlot::Forget(engine(), this);
}

void Lang::Start() {
    dictData.clear();
}

void Lang::Update() {
    if (langType != lastLangType) {
        lastLangType = langType;
        dictData.clear();
    }
}

void Lang::AddLang(const std::string& key, const std::string& value) {
    if (dictData.count(key)) {
        engine::LogError("Lang.AddLang exist the same key: {} , value = {}", key, value);
        return;
    }
    dictData.emplace(key, value);
}

std::string Lang::GetValue(const std::string& key) const {
    auto it = dictData.find(key);
    return it == dictData.end() ? key : it->second;
}

void Lang::SetLang(const std::string& langtype) {
    langType = langtype;
    // Keeping both names equal stops Update from emptying the table.
    lastLangType = langtype;
}

}  // namespace vantor
