/*
 * Converts points, angles and scales between an object's own space and the world by recursing
 * through the owner's parent chain up to the root. Nothing is cached, so a changed local field
 * shows in the next query on the object or its descendants. The setters remove the parent's world
 * value and store only the local remainder.
 */
#include "engine/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"

namespace zc {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec3 rotateScale(Vec3 p, float degrees, Vec2 scale) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    const float x = p.x * scale.x, y = p.y * scale.y;
    return {x * c - y * s, x * s + y * c, p.z};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = rotateScale(local, localRotation, localScale) + localPosition;
    const Transform* par = parent();
    return par ? par->transformPoint(p) : p;
}

// Undoes transformPoint in reverse order, outermost parent first. With localPosition (10, 0),
// rotation 90 and scale (2, 2), local (1, 0) maps to (10, 2); the way back gives (0, 2), then (2,
// 0), then (1, 0). An axis scaled to zero yields 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* par = parent();
    Vec3 p = (par ? par->inverseTransformPoint(world) : world) - localPosition;
    const float c = std::cos(-localRotation * kDegToRad), s = std::sin(-localRotation * kDegToRad);
    Vec3 r{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    r.x = localScale.x != 0 ? r.x / localScale.x : 0;
    r.y = localScale.y != 0 ? r.y / localScale.y : 0;
    return r;
}

Vec3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vec3 world) {
    const Transform* par = parent();
    localPosition = par ? par->inverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* par = parent();
    return (par ? par->rotation() : 0.0f) + localRotation;
}

void Transform::setRotation(float worldDegrees) {
    const Transform* par = parent();
    localRotation = worldDegrees - (par ? par->rotation() : 0.0f);
}

Vec2 Transform::lossyScale() const {
    const Transform* par = parent();
    if (!par) return localScale;
    const Vec2 ps = par->lossyScale();
    return {ps.x * localScale.x, ps.y * localScale.y};
}

}  // namespace zc
