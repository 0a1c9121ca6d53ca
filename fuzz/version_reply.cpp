// The version server's reply: what a captive portal or a broken server may send instead.
#include <string_view>

#include "resources/version_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto reply = vantor::ParseVersionReply(text)) {
        // An accepted reply's versions are three numbers.
        (void)vantor::ParseVersionNumber(reply->CurrentVersion);
        (void)vantor::ParseVersionNumber(reply->LastForceVersion);
    }
    return 0;
}
