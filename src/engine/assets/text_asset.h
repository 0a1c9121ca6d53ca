/*
 * Holds a name and a byte vector that are set at construction, and describes both to the engine
 * through getters alone, with the bytes also offered as text.
 */
#pragma once
// A text or byte asset: script text, JSON tables, raw bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace engine {

class TextAsset : public Object {
    VANTOR_CLASS(TextAsset, Object, "Engine.TextAsset")

  public:
    TextAsset() = default;
    TextAsset(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    const std::string& name() const { return name_; }
    // Builds a new string on each call, byte for byte with no decoding, so zero bytes are kept;
    // bytes() returns a reference instead.
    std::string text() const { return {bytes_.begin(), bytes_.end()}; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

template <class C>
void TextAsset::Describe(C& c) {
    c.Property("name", &TextAsset::name);
    c.Property("text", &TextAsset::text);
    c.Property("bytes", &TextAsset::bytes);
}

}  // namespace engine
