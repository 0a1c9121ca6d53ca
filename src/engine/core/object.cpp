/*
 * Keeps one shared anchor per object, holding one count on it until detaching.
 */
#include "engine/core/object.h"

namespace engine {

ClassInfo& Object::StaticClass() {
    static ClassInfo info("Engine.Object", nullptr);
    return info;
}

Object::~Object() {
    DetachRefs();
}

RefAnchor* Object::Anchor() {
    if (!anchor_) {
        // After detaching, a new anchor starts with a null target, so late Refs are empty too.
        anchor_ = new RefAnchor(detached_ ? nullptr : this);
    }
    return anchor_;
}

void Object::DetachRefs() {
    detached_ = true;
    if (anchor_) {
        anchor_->target = nullptr;
        anchor_->Release();
        anchor_ = nullptr;
    }
}

}  // namespace engine
