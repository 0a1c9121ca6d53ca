// The translation client driven from Lua against a loopback service that checks the request's signature.
#include <mutex>

#include <gtest/gtest.h>

#include "common/md5.h"
#include "common/settings.h"
#include "http_server.h"
#include "lua_world.h"
#include "net/translation.h"

namespace {

using namespace nettest;
using vantor::Translation;

// Connects the Lua world to a loopback translation service. The handler records the request and
// answers it while the test body sets the reply and reads the records, so target, q, reply and
// signOk are used under lock.
class TranslationTest : public LuaWorld {
  public:
    HttpServer service;
    std::mutex lock;
    std::string target, q, reply;
    bool signOk = false;

    void SetUp() override {
        LuaWorld::SetUp();
        service.http.Get("/api/trans/vip/translate", [this](const httplib::Request& r, httplib::Response& res) {
            std::lock_guard l(lock);
            target = r.target;
            q = r.get_param_value("q");
            const auto salt = r.get_param_value("salt");
            // The digest covers the decoded q, not its escaped form, with the id in front and the
            // salt and password behind.
            signOk = r.get_param_value("sign") == vantor::md5("app-1" + q + salt + "k3y-secret") &&
                     r.get_param_value("appid") == "app-1";
            res.set_content(signOk ? reply : R"({"error_code":"54001","error_msg":"Invalid Sign"})",
                            "application/json");
        });
        // The route is added before the service starts, and the host setting is then built from
        // the service's own Url.
        service.Start();
        vantor::Settings::Current().Load(R"({"TranslationHost":")" + service.Url("") + R"("})");
        Run("Translation.appId = 'app-1'; Translation.password = 'k3y-secret'");
    }
    void Reply(std::string r) {
        std::lock_guard l(lock);
        reply = std::move(r);
    }
};

TEST_F(TranslationTest, ASignedRequestGivesTheTranslationsInOrder) {
    Reply(R"({"from":"en","to":"zh","trans_result":[{"src":"a","dst":"甲"},{"src":"b","dst":"乙"}]})");
    Run("local r = Translation.Do('fish & chips = 1', TranslationLanguage.en, TranslationLanguage.zh, 'food')"
        " result = #r .. ':' .. r[1] .. r[2]");
    EXPECT_EQ(Eval("result"), "2:甲乙");
    std::lock_guard l(lock);
    EXPECT_TRUE(signOk);
    EXPECT_EQ(q, "fish & chips = 1");
    // In q a space becomes %20, & becomes %26 and = becomes %3D, so the text cannot split the
    // query. The prefix stops at the salt, whose value the test does not fix.
    EXPECT_TRUE(
        target.starts_with("/api/trans/vip/translate?q=fish%20%26%20chips%20%3D%201&from=en&to=zh&appid=app-1"
                           "&salt="))
        << target;
    EXPECT_NE(target.find("&domain=food&sign="), std::string::npos) << target;
    // The password goes into the digest only and must not show up in a log line.
    for (auto& [type, line] : engine.logger().Captured()) EXPECT_EQ(line.find("k3y-secret"), std::string::npos);
}

TEST_F(TranslationTest, AServiceErrorGivesItsCodeAndALogLine) {
    // The wrong password makes the handler answer with error 54001, and the caller receives that
    // code as the list's single element.
    Run("Translation.password = 'wrong'; local r = Translation.Do('x', 0, 2, '') result = #r .. ':' .. r[1]");
    EXPECT_EQ(Eval("result"), "1:54001");
    EXPECT_EQ(Count("[TranslationResp.Do] error_code = 54001"), 1);
    for (auto& [type, line] : engine.logger().Captured()) EXPECT_EQ(line.find("wrong"), std::string::npos);
}

TEST_F(TranslationTest, FailuresGiveAnEmptyList) {
    // The untouched from field reads as empty text; a nil would make the Lua concatenation fail.
    Run("local r = TranslationResp(); r.Error_code = '52003'; r.Query = 'q'; result = r.Error_code .. r.Query .. "
        "r.from");
    EXPECT_EQ(Eval("result"), "52003q");
    Reply("not json");
    Run("result = #Translation.Do('x', 0, 2, '')");
    EXPECT_EQ(Eval("result"), "0");
    // Nothing listens on this port, so this case fails at the connection, while the one above
    // fails at reading the reply.
    vantor::Settings::Current().Load(R"({"TranslationHost":"127.0.0.1:)" + std::to_string(ClosedPort()) + R"("})");
    Run("result = #Translation.Do('x', 0, 2, '')");
    EXPECT_EQ(Eval("result"), "0");
}

TEST_F(TranslationTest, TheReplyRecordsTranslationsCrossAsTables) {
    // Plain Lua tables become records and come back with a count: n is 2, t[2].src is c and
    // t[1].dst is b, giving 2cb.
    Run("local r = TranslationResp(); r.trans_result = { {src = 'a', dst = 'b'}, {src = 'c', dst = 'd'} }; "
        "local t = r.trans_result; result = t.n .. t[2].src .. t[1].dst");
    EXPECT_EQ(Eval("result"), "2cb");
}

TEST(TranslationSign, IsTheMd5OfTheRawText) {
    // Id and password are static and may hold values from an earlier test. With both cleared, the
    // signed text is just q and salt, a&b7, with the ampersand raw although the URL carries a%26b.
    Translation::appId->clear();
    Translation::password->clear();
    const auto url = Translation::RequestUrl("h", "a&b", vantor::TranslationLanguage::auto_,
                                             vantor::TranslationLanguage::yue, "d", "7");
    EXPECT_EQ(url, "http://h/api/trans/vip/translate?q=a%26b&from=auto&to=yue&appid=&salt=7&domain=d&sign=" +
                       vantor::md5("a&b7"));
    EXPECT_EQ(Translation::GetMD5WithString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // An empty result array and an empty body both read as an empty list.
    EXPECT_TRUE(Translation::ReadReply(R"({"trans_result":[]})").empty());
    EXPECT_TRUE(Translation::ReadReply("").empty());
    engine::NullReader r;
    Translation::Describe(r);
    vantor::TranslationResp::Describe(r);
    vantor::TranslationLanguageNames::Describe(r);
}

}  // namespace
