// A toppin waiting to be rescued. Touching it scores 1000 points and turns it
// into a follower; it never comes back in the run.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kToppinFollowerCollect, "toppinfollowercollect");

struct Sprite;

class ToppinFollowerCollect : public Entity {
public:
    const Sprite* idlespr = nullptr;  // which toppin it holds; rooms may change it
    const Sprite* walkspr = nullptr;  // handed to the follower

    void on_create() override;
    void on_room_start() override;
    void on_collision(Entity& other) override;
    bool set_property(const std::string& name, const PropValue& v) override;
};

}  // namespace vt
