#pragma once
// The run-time string table of the current language: the scripts fill it and name the language; nothing is read
// from files. A missing key shows as itself.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace vantor {

class Lang : public engine::Component {
    VANTOR_CLASS(Lang, engine::Component, "Lang")

  public:
    /// The shared table: the first active one in the scene, or a new object "lang" with one.
    static Lang* instance();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Adds the entry; an existing key keeps its text (and is logged).
    void AddLang(const std::string& key, const std::string& value);
    /// The key's text, or the key itself.
    std::string GetValue(const std::string& key) const;
    /// Names the language without emptying the table.
    void SetLang(const std::string& langtype);
    const std::string& GetLangType() const { return langType; }
    void ReloadLang() { dictData.clear(); }
    void Clear() { dictData.clear(); }
    /// Every active localised text looks its key up again.
    void Reload();

    std::map<std::string, std::string> dictData;
    std::string langType;
    std::string lastLangType;
};

template <class C>
void Lang::Describe(C& c) {
    c.Static("instance", &Lang::instance);
    c.Method("ReloadLang", &Lang::ReloadLang);
    c.Method("Clear", &Lang::Clear);
    c.Method("Reload", &Lang::Reload);
    c.Method("AddLang", &Lang::AddLang);
    c.Method("GetValue", &Lang::GetValue);
    c.Method("SetLang", &Lang::SetLang);
    c.Method("GetLangType", &Lang::GetLangType);
    c.Field("dictData", &Lang::dictData).NotStored();
    c.Field("langType", &Lang::langType);
}

/// The key without leading and trailing white space.
std::string TrimKey(const std::string& key);

}  // namespace vantor
