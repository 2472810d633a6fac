// The persistent single objects (LevelManager, AudioManager, ...) follow one pattern per World:
// the first copy becomes the World's instance and survives scene loads; a copy made by a later
// load of the same scene retires its whole object and leaves the live one, with every value the
// player set, untouched.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zc {

// Switches the copy off at once (so nothing else on its object wakes or starts) and destroys
// its object; the World holds the destroy back until the hook that called this has returned.
inline void retireDuplicate(Component& self) {
    GameObject& object = self.gameObject();
    object.setActive(false);
    self.world().destroy(&object);
}

// Called from awake(). True when self is now the World's instance; false when another copy is
// live and self is being retired (self must then do nothing more).
template <class T>
bool claimSingleInstance(T& self) {
    World& world = self.world();
    T* live = world.instance<T>();
    if (live && live != &self && !live->isDestroyed()) {
        retireDuplicate(self);
        return false;
    }
    world.setInstance<T>(&self);
    world.dontDestroyOnLoad(&self.gameObject());
    return true;
}

}  // namespace zc
