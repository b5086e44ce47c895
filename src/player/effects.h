// Short-lived effects the player's moves leave behind.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kWalkCloud, "walkcloud");
VT_KIND(kDashCloud, "dashcloud");
VT_KIND(kTrail, "trail");
VT_KIND(kBodySlamEffect, "bodyslameffect");

// A puff of dust under the feet; also the jump smoke with another sprite.
class WalkCloud : public Entity {
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_animation_end() override;
};

// The sprint's dust cloud.
class DashCloud : public WalkCloud {};

// An after-image of the player that fades out behind it.
class Trail : public Entity {
public:
    void on_create() override;
    void on_step() override;
};

// The streak under a fast body slam; follows the player while it falls.
class BodySlamEffect : public Entity {
public:
    Id playerID = kNone;
    void on_create() override;
    void on_step() override;
};

}  // namespace vt
