// Collectibles: touching one sends a token to the score counter, which adds
// the points when it arrives. Each is taken once per run.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kCollect, "collect");

// What the small and the big collectible share; they differ in value and
// pictures.
class Collectible : public Entity {
public:
    void on_collision(Entity& other) override;
    void on_destroy() override;
    void on_room_start() override;

protected:
    virtual Real value() const = 0;
};

class Collect : public Collectible {
public:
    void on_create() override;

protected:
    Real value() const override { return 10; }
};

}  // namespace vt
