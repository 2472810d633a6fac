// Game objects: a name, a tag, an active flag, a transform, components and ordered children.
//
// Objects are owned by their World and created through it (World::createObject). Parents
// hold non-owning pointers to their children, in sibling order; drawing and hit tests
// follow that order (a later sibling is drawn over an earlier one).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/TypeSlot.h"

namespace zc {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name, std::uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    // Kept up to date on every change of an own flag or a parent, so asking is free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Marked for destruction: true from the destroy call (of this object or an ancestor) on;
    // the object goes when the destroy takes effect (see World.h).
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    GameObject* child(int index) const;
    // Keeps the world placement when keepWorldPlacement is true, the local values otherwise.
    void setParent(GameObject* parent, bool keepWorldPlacement = false);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // A descendant by name, or by a path of names separated by '/'.
    GameObject* find(std::string_view path) const;

    // Wakes the component at once on an active object (see Component.h). Outside a frame, a
    // component whose awake destroys its own object is gone when this returns: the answer is
    // then not to be used (a duplicate single instance is the one case that does this).
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;

    Component* attach(std::unique_ptr<Component> component);
    void collectInChildren(std::vector<Component*>& out, bool includeInactive,
                           bool (*matches)(Component*)) const;
    // Fires onEnable/onDisable (and a deferred awake) after a change of active-in-hierarchy.
    void propagateActivation(bool nowActive);
    // Recomputes the cached flag of this object and its descendants from their own flags.
    void refreshActiveInHierarchy();
    // Forgets the answers of getComponent: a component was added or marked destroyed.
    void componentsChanged() { found_.clear(); }

    World* world_;
    std::string name_;
    std::uint64_t id_;
    Transform transform_;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ here and on every ancestor
    bool destroyed_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's answers by type slot (null for none), kept until the components change:
    // the same few types are asked for again and again (every press walks the UI asking each
    // object for its widgets), and a failed dynamic_cast compares type names all the way up.
    struct Found {
        std::size_t slot;
        void* component;  // the T* of that slot's type
    };
    mutable std::vector<Found> found_;
};

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();  // typed now: awake may already have destroyed it when attach returns
    attach(std::move(owned));
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    const std::size_t slot = detail::typeSlot<T>();
    for (const Found& f : found_)
        if (f.slot == slot) return static_cast<T*>(f.component);
    T* answer = nullptr;
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                answer = t;
                break;
            }
    found_.push_back({slot, answer});
    return answer;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectInChildren(found, includeInactive, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    return found.empty() ? nullptr : static_cast<T*>(dynamic_cast<T*>(found.front()));
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    collectInChildren(found, includeInactive, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (auto* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && owner_ && !owner_->isDestroyed() &&
           owner_->activeInHierarchy();
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace zc
