#pragma once
// Machine translation through an outside web service: one signed GET, answered on the calling thread. The service
// host is the setting "TranslationHost"; the account (an application id and its key) is set by the scripts. The
// key is only ever part of the signature's input: it is never sent, logged or shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/per_engine.h"

namespace vantor {

enum class TranslationLanguage : std::int32_t {
    auto_ = 0,
    zh = 1,
    en = 2,
    cht = 3,
    spa = 4,
    fra = 5,
    th = 6,
    ara = 7,
    ru = 8,
    pt = 9,
    de = 10,
    el = 11,
    vie = 12,
    yue = 13
};

inline constexpr std::int32_t kTranslationLanguageCount = 14;
inline constexpr const char* kTranslationLanguageNames[kTranslationLanguageCount] = {
    "auto", "zh", "en", "cht", "spa", "fra", "th", "ara", "ru", "pt", "de", "el", "vie", "yue"};

/// The name the service uses for a language ("auto", "zh", ...).
std::string LanguageName(TranslationLanguage language);

/// One translated text; it crosses to the scripts as a table {src, dst}.
struct TranslationResult {
    std::string src;
    std::string dst;
    template <class C>
    static void Describe(C& c) {
        c.Field("src", &TranslationResult::src);
        c.Field("dst", &TranslationResult::dst);
    }
};

/// The service's reply, member by member (missing members stay empty).
class TranslationResp : public engine::Object {
    VANTOR_CLASS(TranslationResp, engine::Object, "TranslationResp")

  public:
    std::string Error_code;
    std::string Error_msg;
    std::string from;
    std::string to;
    std::string Query;
    std::vector<TranslationResult> trans_result;
    bool hasTransResult = false;
    /// The reply's lower-case error code, when it has one.
    std::optional<std::string> error_code;

    /// None when the text is not a JSON object.
    static std::shared_ptr<TranslationResp> Parse(const std::string& json);
};

class Translation {
    VANTOR_STATIC_CLASS(Translation, "Translation")

  public:
    /// The service's account, set by the scripts (each engine's own).
    static inline engine::PerEngine<std::string> appId;
    static inline engine::PerEngine<std::string> password;

    /// The translations of q in reply order; on a service error, its code alone; otherwise empty. Blocking.
    static std::vector<std::string> Do(const std::string& q, TranslationLanguage from, TranslationLanguage to,
                                       const std::string& domain);
    /// Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    static std::string GetMD5WithString(const std::string& input);
    /// The request address for a salt (the service's host, path and signed query).
    static std::string RequestUrl(const std::string& host, const std::string& q, TranslationLanguage from,
                                  TranslationLanguage to, const std::string& domain, const std::string& salt);
    /// The replies' reading: the list Do returns for a reply text.
    static std::vector<std::string> ReadReply(const std::string& reply);
};

/// The language names as numbers for the scripts.
class TranslationLanguageNames {
    VANTOR_STATIC_CLASS(TranslationLanguageNames, "TranslationLanguage")
};

template <class C>
void TranslationResp::Describe(C& c) {
    c.template Constructor<>();
    c.Field("Error_code", &TranslationResp::Error_code).NotStored();
    c.Field("Error_msg", &TranslationResp::Error_msg).NotStored();
    c.Field("from", &TranslationResp::from).NotStored();
    c.Field("to", &TranslationResp::to).NotStored();
    c.Field("Query", &TranslationResp::Query).NotStored();
    c.Property(
        "trans_result", +[](TranslationResp& r) { return r.trans_result; },
        +[](TranslationResp& r, std::vector<TranslationResult> v) { r.trans_result = std::move(v); });
}

template <class C>
void Translation::Describe(C& c) {
    c.Static("Do", &Translation::Do);
    c.StaticField("appId", &Translation::appId);
    c.StaticField("password", &Translation::password);
}

template <class C>
void TranslationLanguageNames::Describe(C& c) {
    for (std::int32_t i = 0; i < kTranslationLanguageCount; ++i) c.Constant(kTranslationLanguageNames[i], i);
}

}  // namespace vantor

namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::TranslationResult> : std::true_type {};
}  // namespace script
