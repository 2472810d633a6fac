// The placement of a game object: local position, rotation about z (degrees, counter-
// clockwise) and scale, relative to the parent object. World values compose through the
// parent chain the usual way (scale, then rotate, then translate).
#pragma once

#include "engine/Math.h"

namespace zc {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition;
    float localRotation = 0;  // degrees about z
    Vec2 localScale{1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

private:
    friend class GameObject;
    GameObject* owner_;
};

}  // namespace zc
