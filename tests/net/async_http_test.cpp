// The five HTTP requests driven from Lua against a loopback server: what is sent, what the callback gets in each
// outcome, and the checks on addresses and headers.
#include <mutex>

#include <gtest/gtest.h>

#include "common/encryption_and_decryption_util.h"
#include "http_server.h"
#include "lua_world.h"
#include "net/async_http.h"
#include "net/http_worker.h"

namespace {

using namespace nettest;
using vantor::EncryptionAndDecryptionUtil;

// Fixture that gives each test its own loopback server, seeded with canned replies, and a Lua
// function `answer` that logs every callback into the table `calls`. Tests start a request with
// Run, then Answer steps frames until the log fills and returns the entry as text.
class Http : public LuaWorld {
  public:
    HttpServer server;
    // Guards the three strings below: handlers write them on the server's threads while the test
    // body reads them on its own.
    std::mutex seenLock;
    std::string seenBody, seenType, seenHeader;

    void Record(const httplib::Request& q) {
        std::lock_guard lock(seenLock);
        seenBody = q.body;
        seenType = q.get_header_value("Content-Type");
        seenHeader = q.get_header_value("X-Game");
    }

    void SetUp() override {
        LuaWorld::SetUp();
        // The /secret handler fetches its key from the same static store, so both ends work with
        // one key. It has to be set before any deciphering request runs.
        EncryptionAndDecryptionUtil::SetKeys({3, 1, 4, 1, 5, 9, 2, 6});
        // A reply whose first two bytes are a big-endian length of 3, followed by four bytes, so
        // the D lies past the announced body. The size 6 is passed because the text begins with a
        // zero byte, and the literal is split so that the \x03 escape doesn't swallow the hex
        // letters after it.
        server.http.Post("/frame", [this](const httplib::Request& q, httplib::Response& r) {
            Record(q);
            r.set_content(std::string("\x00\x03"
                                      "ABCD",
                                      6),
                          "application/octet-stream");
        });
        server.http.Post("/empty", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\x00\x00", 2), "application/octet-stream");
        });
        // Announces nine bytes but carries two.
        server.http.Post("/short", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\x00\x09"
                                      "AB",
                                      4),
                          "application/octet-stream");
        });
        // 0x8001 has its top bit set, which makes it -32767 as a signed 16-bit length.
        server.http.Post("/negative", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\x80\x01"
                                      "AB",
                                      4),
                          "application/octet-stream");
        });
        // One byte can't even hold the two-byte length.
        server.http.Post("/one", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\x00", 1), "application/octet-stream");
        });
        server.http.Get("/text",
                        [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        server.http.Post("/echo", [this](const httplib::Request& q, httplib::Response& r) {
            Record(q);
            r.set_content("got " + q.body, "text/plain");
        });
        // Replies with the enciphered size of the received body, so one answer shows both that the
        // body arrived and that the reply was deciphered.
        server.http.Post("/secret", [this](const httplib::Request& q, httplib::Response& r) {
            Record(q);
            std::string plain = "deciphered " + std::to_string(q.body.size());
            std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
            auto key = EncryptionAndDecryptionUtil::GetEncryptionKeys();
            // Enciphers in place from offset 0 over the full length; the reply below is built from
            // the same vector.
            EncryptionAndDecryptionUtil::encryptCustom(bytes, key, 0, static_cast<std::int32_t>(bytes.size()));
            r.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
        });
        server.http.Post("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("nope", "text/plain");
        });
        server.Start();
        // `answer` flattens its arguments to code|msg|data. A packet becomes its Size, a colon and
        // its bytes, as in 3:ABC; ReadBuffer is skipped for an empty one, and tostring turns a
        // missing packet into nil.
        Run(R"(
            calls = {}
            function answer(code, msg, data)
                local d = data
                if type(data) == 'userdata' then d = data.Size .. ':' .. (data.Size > 0 and data:ReadBuffer() or '') end
                calls[#calls + 1] = code .. '|' .. msg .. '|' .. tostring(d)
            end
        )");
    }
    // The URL as a quoted Lua literal, ready to be pasted into a script.
    std::string U(const std::string& path) { return "'" + server.Url(path) + "'"; }
    /// The callback's arguments once it was called.
    std::string Answer() {
        EXPECT_TRUE(FramesUntil([&] { return Eval("#calls") != "0"; }));
        for (int i = 0; i < 3; ++i) Step();  // a second call would show now
        EXPECT_EQ(Eval("#calls"), "1");
        return Eval("calls[1]");
    }
};

// Five 16-bit writes fill only 10 of the 1024 bytes, yet the whole array is expected on the wire.
TEST_F(Http, PostSendsTheWholeArrayAndReadsAFramedReply) {
    Run("local p = Zub.PacketStream(1024); for i = 1, 5 do p:WriteInt16(i) end; AsyncHttp.Post(" + U("/frame") +
        ", p, answer)");
    EXPECT_EQ(Answer(), "200|OK|3:ABC");
    std::lock_guard lock(seenLock);
    EXPECT_EQ(seenBody.size(), 1024u);
    // The values 1 and 2, high byte first.
    EXPECT_EQ(seenBody.substr(0, 4), std::string("\x00\x01\x00\x02", 4));
    EXPECT_EQ(seenType, "application/octet-stream");
}

TEST_F(Http, FramedRepliesThatContradictTheirLengthAreNoPacket) {
    struct Case {
        const char* path;
        const char* expect;
    };
    // A length of zero is a valid empty packet. The other three replies also arrive with status
    // 200, but the script sees the same -1 and nil as for a failed connection.
    for (auto c : {Case{"/empty", "200|OK|0:"}, Case{"/short", "-1|connect failed|nil"},
                   Case{"/negative", "-1|connect failed|nil"}, Case{"/one", "-1|connect failed|nil"}}) {
        // The log is emptied before each request because Answer expects exactly one entry and
        // reads the first.
        Run("calls = {}; AsyncHttp.Post(" + U(c.path) + ", Zub.PacketStream(4), answer)");
        EXPECT_EQ(Answer(), c.expect) << c.path;
    }
}

TEST_F(Http, GetTextAndUnreachableHosts) {
    Run("AsyncHttp.Get(" + U("/text") + ", answer)");
    EXPECT_EQ(Answer(), "200|OK|hello");
    Run("calls = {}; AsyncHttp.Get('http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x', answer)");
    // A failed Get hands over an empty string, while the failed Post below hands over nil.
    EXPECT_EQ(Answer(), "-1|connect failed|");
    Run("calls = {}; AsyncHttp.Post('http://127.0.0.1:" + std::to_string(ClosedPort()) +
        "/x', Zub.PacketStream(4), answer)");
    EXPECT_EQ(Answer(), "-1|connect failed|nil");
}

TEST_F(Http, TheInitCallbackSetsHeadersFieldsOrABody) {
    Run("AsyncHttp.HttpPost(" + U("/echo") +
        ", function(q) q:SetHeader('X-Game', 'vantor'); q:AddField('name', 'a b&c'); q:AddField('n', '1') end, "
        "answer)");
    // Fields are percent-encoded and joined with &: the blank in 'a b&c' becomes %20 and its &
    // becomes %26, so the value can't be taken for two fields.
    EXPECT_EQ(Answer(), "200|OK|got name=a%20b%26c&n=1");
    {
        // The inner scope frees the lock before the next request; Record takes it too, so holding
        // it on would block the /echo handler.
        std::lock_guard lock(seenLock);
        EXPECT_EQ(seenHeader, "vantor");
        EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
    }
    // With SetBody the text goes out as given, and the script's own Content-Type is the one sent.
    Run("calls = {}; AsyncHttp.HttpPost(" + U("/echo") +
        ", function(q) q:SetHeader('Content-Type', 'application/json'); q:SetBody('{\"a\":1}') end, answer)");
    EXPECT_EQ(Answer(), "200|OK|got {\"a\":1}");
    std::lock_guard lock(seenLock);
    EXPECT_EQ(seenType, "application/json");
}

TEST_F(Http, DecipheringFormsDecipherOnlyA200) {
    // A nil packet posts an empty body, hence the size 0 in the reply.
    Run("AsyncHttp.PostAndDecrypt(" + U("/secret") + ", nil, answer)");
    EXPECT_EQ(Answer(), "200|OK|deciphered 0");
    Run("calls = {}; local p = Zub.PacketStream(7); AsyncHttp.PostBinAndDecrypt(" + U("/secret") + ", p, answer)");
    EXPECT_EQ(Answer(), "200|OK|deciphered 7");
    Run("calls = {}; AsyncHttp.PostAndDecrypt(" + U("/missing") + ", nil, answer)");
    // The server's text "nope" is neither deciphered nor passed on; the script gets nil. The plain
    // HttpPost below treats a 404 the same way.
    EXPECT_EQ(Answer(), "404|Not Found|nil");
    Run("calls = {}; AsyncHttp.HttpPost(" + U("/missing") + ", nil, answer)");
    EXPECT_EQ(Answer(), "404|Not Found|nil");
}

// Each bad call fails inside DoString itself, and no callback may follow later.
TEST_F(Http, BadAddressesAndHeadersAreErrorsToTheScript) {
    for (const char* uri : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a uri", "/relative"})
        EXPECT_FALSE(lua->DoString(std::string("AsyncHttp.Get('") + uri + "', answer)")) << uri;
    // Lua turns the escapes into a real CR LF, which would end the X-A line and start a second
    // header, X-B.
    EXPECT_FALSE(lua->DoString("AsyncHttp.HttpPost(" + U("/echo") +
                               ", function(q) q:SetHeader('X-A', 'v\\r\\nX-B: w') end, answer)"));
    // A blank isn't allowed in a header name.
    EXPECT_FALSE(
        lua->DoString("AsyncHttp.HttpPost(" + U("/echo") + ", function(q) q:SetHeader('X A', 'v') end, answer)"));
    // Gives a wrongly queued request a few frames to show up before the log is checked.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Eval("#calls"), "0");
}

TEST_F(Http, AReplyBeyondAnyTheGameExpectsIsNoResponse) {
    server.http.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        // One byte more than 64 MiB, that is 67108865 bytes.
        r.set_content(std::string((std::size_t{64} << 20) + 1, 'h'), "text/plain");
    });
    Run("AsyncHttp.Get(" + U("/huge") + ", answer)");
    EXPECT_EQ(Answer(), "-1|connect failed|");
}

// The handler sleeps 300 ms, so Shutdown has room under the one-second bound even if it waits for
// that reply.
TEST_F(Http, QuittingWithRequestsInFlightIsQuick) {
    server.http.Post("/slow", [](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        r.set_content("late", "text/plain");
    });
    Run("AsyncHttp.HttpPost(" + U("/slow") + ", nil, answer)");
    Step();
    const auto start = std::chrono::steady_clock::now();
    engine.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(HttpReason, StatusLines) {
    EXPECT_EQ(vantor::HttpWorker::ReasonOf("HTTP/1.1 404 Not Found\r\n"), "Not Found");
    // A status line without a reason gives an empty string, whereas a line that isn't a status
    // line gives nullopt; callers can tell the two apart.
    EXPECT_EQ(vantor::HttpWorker::ReasonOf("HTTP/2 200\r\n"), "");
    EXPECT_EQ(vantor::HttpWorker::ReasonOf("Content-Type: x\r\n"), std::nullopt);
    engine::NullReader r;
    // Nothing is compared here: the two Describe calls only have to compile and run with a reader
    // that is passed in.
    vantor::AsyncHttp::Describe(r);
    vantor::HttpRequest::Describe(r);
}

}  // namespace
