// Breakable blocks. All four kinds fall under `destroyables`, which is a
// `wall`, so every block stops bodies until the player breaks it. A broken
// block is recorded in the run's saveroom and stays broken on later visits.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kDestroyables, "destroyables");
VT_KIND(kDestroyable, "destroyable");
VT_KIND(kDestroyableBig, "destroyablebig");
VT_KIND(kSecretDestroyable, "secretdestroyable");
VT_KIND(kSecretDestroyableBig, "secretdestroyablebig");

struct Sprite;

class Destroyables : public Entity {
public:
    void on_room_start() override;

protected:
    // The one-time effects of a first break: four debris pieces (sprite and
    // frame rule per kind), the camera shake, the sound, the record. Returns
    // false when the block was already recorded (silent removal).
    bool break_first(const Sprite* debris_sprite, bool random_frame, Real maxind,
                     const char* sound);
};

class Destroyable : public Destroyables {
public:
    void on_destroy() override;
};

class DestroyableBig : public Destroyables {
public:
    void on_destroy() override;
};

class SecretDestroyable : public Destroyables {
public:
    const Sprite* debrisspr = nullptr;
    Real maxind = 2;

    void on_create() override;
    void on_destroy() override;
    void on_room_start() override;
    bool set_property(const std::string& name, const PropValue& v) override;
};

class SecretDestroyableBig : public SecretDestroyable {
public:
    void on_create() override;
    void on_destroy() override;
    void on_room_start() override;
};

}  // namespace vt
