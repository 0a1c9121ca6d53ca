/*
 * Answers, records or counts the bridge calls under one mutex. The three bridge calls run Check
 * before doing their work, so a failing call leaves no record and no count.
 */
#include "host/java_activity.h"

namespace vantor {

// Reads failing_ without locking, so the caller must hold mutex_; locking it again here would
// deadlock.
void JavaActivity::Check() const {
    if (failing_) throw JavaError("the Java bridge failed");
}

void JavaActivity::SDKCall(const std::string& key, const std::string& data) {
    std::lock_guard lock(mutex_);
    Check();
    calls_.emplace_back(key, data);
}

std::optional<std::string> JavaActivity::SDKCallWithRet(const std::string& key, const std::string&) {
    std::lock_guard lock(mutex_);
    Check();
    auto& sdk = engine_.device().sdk;
    auto it = sdk.find(key);
    if (it == sdk.end()) return std::nullopt;
    // A key stored with empty text still returns a value; only an absent key gives nullopt.
    return it->second;
}

void JavaActivity::HideSplash() {
    std::lock_guard lock(mutex_);
    Check();
    ++hideSplash_;
}

std::vector<std::pair<std::string, std::string>> JavaActivity::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int JavaActivity::HideSplashCount() const {
    std::lock_guard lock(mutex_);
    return hideSplash_;
}

void JavaActivity::SetFailing(bool on) {
    std::lock_guard lock(mutex_);
    failing_ = on;
}

}  // namespace vantor
