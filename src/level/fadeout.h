// The black cover of room changes. It outlives the room that spawned it,
// turns to clearing when the next room starts and removes itself once clear;
// in the two end rooms it stays and times the end of the demo instead.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kFadeOut, "fadeout");

class Fadeout : public Entity {
public:
    Real fdalpha = 0;  // unbounded: 1 or more is fully black, 0 or less clear
    Real fdin = 0;     // 0 darkening, 1 clearing
    Real alarmo = 0;   // the end-room timer has been armed

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
    void on_draw() override;
    bool set_property(const std::string& name, const PropValue& v) override;
    void trace_extra(std::vector<std::pair<std::string, std::string>>& out) const override;
};

}  // namespace vt
