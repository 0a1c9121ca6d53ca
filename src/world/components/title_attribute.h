#pragma once
// A title that the inspector shows above a setting. A title may carry rich-text colour tags to colour part of it.
// Classes list their titles in a static table next to their description.
#include <span>
#include <string>

namespace vantor {

struct TitleAttribute {
    TitleAttribute(std::string t, std::string colour) : title(std::move(t)), htmlColor(std::move(colour)) {}
    std::string title;
    std::string htmlColor;
};

/// One setting's title.
struct FieldTitle {
    const char* field;
    TitleAttribute attribute;
};

}  // namespace vantor
