/*
 * Reshapes and recolours the triangles of a text mesh, and loads and saves the gradients used for
 * the colouring. Both effects first unroll the mesh into a stream of six vertices per glyph.
 * SpaceLetters writes shifted positions back to the four shared vertices of each glyph, whereas
 * ApplyGradient rebuilds the mesh with six unshared vertices per band. On the same mesh,
 * SpaceLetters therefore has to run before ApplyGradient. TextGradientColor parses hex strings
 * into gradient keys and calls Dirty() when they change.
 */
#include "ui/text/text_effects.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

namespace vantor {

namespace {

// Copies a vertex once per index, so a corner shared by two triangles appears twice. An index past
// the vertex array is dropped, which moves later entries forward.
std::vector<engine::Vertex> Stream(const engine::VertexList& mesh) {
    std::vector<engine::Vertex> out;
    out.reserve(mesh.indices.size());
    for (auto i : mesh.indices)
        if (i < mesh.vertices.size()) out.push_back(mesh.vertices[i]);
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find('\n', start);
        lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return lines;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is the two bytes 0xC3
// 0xA9 and counts as one.
int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

engine::Vertex Lerp(const engine::Vertex& a, const engine::Vertex& b, float t) {
    engine::Vertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = engine::PackColor(engine::Color::Lerp(engine::UnpackColor(a.color), engine::UnpackColor(b.color), t));
    return v;
}

}  // namespace

void SpaceLetters(engine::VertexList& mesh, const std::string& text, float spacing) {
    if (mesh.vertices.empty()) return;
    auto stream = Stream(mesh);
    auto lines = SplitLines(text);
    std::vector<Line> ranges;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int chars = Utf8Length(lines[i]);
        // In a text of several lines, each line but the last owns one more quad for its line
        // break: "ab\ncd" gives the ranges 0 to 17 and 18 to 29. A single line also gets the extra
        // quad, and the bounds test below skips it where the stream ends earlier.
        bool last = lines.size() >= 2 && i + 1 == lines.size();
        int start = i == 0 ? 0 : ranges.back().EndVertexIndex() + 1;
        ranges.emplace_back(start, last ? chars : chars + 1);
    }
    const int count = static_cast<int>(stream.size());
    for (const auto& line : ranges) {
        for (int j = line.StartVertexIndex() + 6; j <= line.EndVertexIndex(); ++j) {
            if (j < 0 || j >= count) continue;
            auto& v = stream[static_cast<std::size_t>(j)];
            // Integer division gives the character's place in its line: in a line starting at 18,
            // entries 24 to 29 move by 1 × spacing. The first character stays put, so the loop
            // starts six entries in.
            v.position.x += spacing * static_cast<float>((j - line.StartVertexIndex()) / 6);
            int corner = j % 6;
            std::size_t target = 0;
            // Entries 0, 1, 2 and 4 of a quad map to its vertices 0 to 3; entries 3 and 5 repeat
            // corners 2 and 0. Entry 10 is corner 4 of quad 1 and goes to vertex 7.
            if (corner <= 2) {
                target = static_cast<std::size_t>((j / 6) * 4 + corner);
            } else if (corner == 4) {
                target = static_cast<std::size_t>((j / 6) * 4 + 3);
            } else {
                continue;
            }
            if (target < mesh.vertices.size()) mesh.vertices[target] = v;
        }
    }
}

namespace {
/// The value of keyed values at t: clamped to the end keys, blended linearly between the nearest two.
template <class K, class V, class Value, class Blend>
V Keyed(std::vector<K> keys, float t, V fallback, Value value, Blend blend) {
    if (keys.empty()) return fallback;
    // Sorts the by-value copy, so the caller's keys keep their order; being stable, it leaves keys
    // of equal time in stored order.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    // The returns above leave t between the end keys, so the loop stops at the last key at the
    // latest. Keys at 0 and 1 with t 0.25 give a weight of 0.25.
    std::size_t i = 1;
    while (t > keys[i].time) ++i;
    float span = keys[i].time - keys[i - 1].time;
    return blend(value(keys[i - 1]), value(keys[i]), span > 0 ? (t - keys[i - 1].time) / span : 1.f);
}
}  // namespace

engine::Color Gradient::Evaluate(float t) const {
    engine::Color c = Keyed(
        colorKeys, t, engine::Color{1, 1, 1, 1}, [](const ColorKey& k) { return k.color; },
        [](engine::Color a, engine::Color b, float f) { return engine::Color::Lerp(a, b, f); });
    // Replaces the alpha blended from the colour keys, so the alpha returned here comes from
    // alphaKeys alone.
    c.a = Keyed(
        alphaKeys, t, 1.f, [](const AlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
    return c;
}

std::uint32_t MultiplyColor(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // A product is at most 65025 and fits its byte once shifted down by 8, so no channel
        // spills into the next. 200 × 128 gives 100.
        std::uint32_t x = (a >> shift) & 0xffu, y = (b >> shift) & 0xffu;
        out |= ((x * y) >> 8) << shift;
    }
    return out;
}

void ApplyGradient(engine::VertexList& mesh, const GradientSettings& s) {
    if (!s.gradient) return;
    auto stream = Stream(mesh);
    mesh.Clear();
    const auto& keys = s.gradient->colorKeys;
    const std::size_t k = keys.size();
    auto recolour = [&](engine::Vertex& v, engine::Color c) {
        auto packed = engine::PackColor(c);
        v.color = s.isMultiplyTextColor ? MultiplyColor(v.color, packed) : packed;
    };
    auto between = [&](const engine::Vertex& a, const engine::Vertex& b, float t) {
        engine::Vertex v = Lerp(a, b, t);
        auto g = engine::PackColor(s.gradient->Evaluate(t));
        v.color = s.isMultiplyTextColor ? MultiplyColor(v.color, g) : g;
        return v;
    };
    for (std::size_t q = 0; q + 6 <= stream.size(); q += 6) {
        // The quad's corners by place, whatever order the text wrote them in.
        std::array<engine::Vertex, 4> c{stream[q], stream[q + 1], stream[q + 2], stream[q + 4]};
        engine::Vector2 centre(0);
        for (auto& v : c) centre += engine::Vector2(v.position.x, v.position.y) / 4.f;
        // A blank's quad has all four corners in one place: every corner is then that place.
        engine::Vertex tl = c[0], tr = c[0], br = c[0], bl = c[0];
        for (auto& v : c) {
            bool left = v.position.x<centre.x, top = v.position.y> centre.y;
            (top ? (left ? tl : tr) : (left ? bl : br)) = v;
        }
        engine::Vertex s1, s2, e1, e2;
        // s1 and s2 span the edge where the gradient begins, e1 and e2 the one where it ends: top
        // to bottom, or left to right.
        if (s.isVertical) {
            s1 = tl, s2 = tr, e1 = bl, e2 = br;
        } else {
            s1 = tl, s2 = bl, e1 = tr, e2 = br;
        }
        auto emit = [&](const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& cc,
                        const engine::Vertex& d) {
            // Two triangles in the layout read above, with the distinct corners at entries 0, 1, 2
            // and 4, so another pass can read this output as quads.
            mesh.vertices.insert(mesh.vertices.end(), {a, b, cc, cc, d, a});
        };
        // Keys are taken in stored order, and the first only colours the starting edge. Two keys
        // give one band of 6 vertices; three keys with the middle one at 0.5 give two halves, 12
        // vertices in all.
        for (std::size_t j = 0; j < k; ++j) {
            if (j == 0) {
                recolour(s1, keys[0].color);
                recolour(s2, keys[0].color);
            } else if (j == k - 1) {
                recolour(e1, keys[k - 1].color);
                recolour(e2, keys[k - 1].color);
                emit(s1, s2, e2, e1);
            } else {
                engine::Vertex c2 = between(s2, e2, keys[j].time);
                engine::Vertex c1 = between(s1, e1, keys[j].time);
                emit(s1, s2, c2, c1);
                s1 = c1;
                s2 = c2;
            }
        }
    }
    for (std::uint32_t b = 0; b < mesh.vertices.size(); ++b) mesh.indices.push_back(b);
}

std::optional<engine::Color> ParseHexColor(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    if (text.size() < 6) return std::nullopt;
    float ch[3];
    for (int i = 0; i < 3; ++i) {
        auto a = text[static_cast<std::size_t>(i * 2)], b = text[static_cast<std::size_t>(i * 2 + 1)];
        // Both digits are tested first, because std::stoi throws on text it cannot read and would
        // take "1g" as 1. "#FF8000" gives 1, 128/255 and 0.
        if (!std::isxdigit(static_cast<unsigned char>(a)) || !std::isxdigit(static_cast<unsigned char>(b)))
            return std::nullopt;
        ch[i] = static_cast<float>(std::stoi(std::string{a, b}, nullptr, 16)) / 255.f;
    }
    return engine::Color{ch[0], ch[1], ch[2], 1};
}

void TextGradientColor::ModifyMesh(engine::VertexList& mesh) {
    if (!isActiveAndEnabled()) return;
    ApplyGradient(mesh, {&gradientColor, isVertical, isMultiplyTextColor});
}

void TextGradientColor::SetFirstColor(const std::string& color) {
    auto c = ParseHexColor(color);
    if (!c) return;
    auto& keys = gradientColor.colorKeys;
    // The kept key is copied out before the list is replaced; keys after the second are dropped,
    // here and in SetEndColor.
    Gradient::ColorKey second = keys.size() >= 2 ? keys[1] : Gradient::ColorKey{{1, 1, 1, 1}, 1};
    keys = {{*c, 1}, second};
    Dirty();
}

void TextGradientColor::SetEndColor(const std::string& color) {
    auto c = ParseHexColor(color);
    if (!c) return;
    auto& keys = gradientColor.colorKeys;
    Gradient::ColorKey first = !keys.empty() ? keys[0] : Gradient::ColorKey{{1, 1, 1, 1}, 0};
    keys = {first, {*c, 1}};
    Dirty();
}

engine::Color TextGradientColor::Multiply(engine::Color a, engine::Color b) {
    return engine::UnpackColor(MultiplyColor(engine::PackColor(a), engine::PackColor(b)));
}

}  // namespace vantor

namespace engine {

namespace {
template <class Key, class F>
void ReadKeys(const Json& j, std::vector<Key>& keys, const char* what, F&& readKey) {
    keys.clear();
    for (std::size_t i = 0, n = store_detail::ArraySize(j); i < n; ++i) {
        const Json& k = store_detail::ArrayAt(j, i);
        if (!k.is_object()) throw StoreError(std::string(what) + ": an object of a key and its time expected");
        Key key;
        // readKey returns false for a name it does not know, which is refused; a name left out
        // keeps the default of a new Key. The list was emptied first, so a failure leaves only the
        // entries read so far.
        for (auto& [name, value] : k.items())
            if (!readKey(name, value, key)) throw StoreError(std::string(what) + ": unknown member \"" + name + "\"");
        keys.push_back(key);
    }
}
}  // namespace

void StoreValue<vantor::Gradient>::Read(const Json& j, vantor::Gradient& v, LoadContext& ctx) {
    using vantor::Gradient;
    if (!j.is_object()) throw StoreError("an object of colorKeys and alphaKeys expected");
    // A list absent from j leaves the one already in v, such as the default white keys.
    for (auto& [name, value] : j.items()) {
        if (name == "colorKeys") {
            ReadKeys(value, v.colorKeys, "colorKeys", [&](const std::string& n, const Json& x, Gradient::ColorKey& k) {
                if (n == "color") {
                    StoreValue<Color>::Read(x, k.color, ctx);
                    return true;
                }
                if (n == "time") {
                    StoreValue<float>::Read(x, k.time, ctx);
                    return true;
                }
                return false;
            });
        } else if (name == "alphaKeys") {
            ReadKeys(value, v.alphaKeys, "alphaKeys", [&](const std::string& n, const Json& x, Gradient::AlphaKey& k) {
                if (n == "alpha") {
                    StoreValue<float>::Read(x, k.alpha, ctx);
                    return true;
                }
                if (n == "time") {
                    StoreValue<float>::Read(x, k.time, ctx);
                    return true;
                }
                return false;
            });
        } else {
            throw StoreError("unknown member \"" + name + "\"");
        }
    }
}

void StoreValue<vantor::Gradient>::Write(const vantor::Gradient& v, Json& j) {
    // Both lists are written even when empty, so reading them back replaces the default keys of a
    // new Gradient.
    j = Json::object();
    Json& colors = j["colorKeys"] = Json::array();
    for (auto& k : v.colorKeys) {
        Json& e = colors.emplace_back(Json::object());
        StoreValue<Color>::Write(k.color, e["color"]);
        StoreValue<float>::Write(k.time, e["time"]);
    }
    Json& alphas = j["alphaKeys"] = Json::array();
    for (auto& k : v.alphaKeys) {
        Json& e = alphas.emplace_back(Json::object());
        StoreValue<float>::Write(k.alpha, e["alpha"]);
        StoreValue<float>::Write(k.time, e["time"]);
    }
}

}  // namespace engine
