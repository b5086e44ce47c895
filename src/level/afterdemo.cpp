#include "level/afterdemo.h"

#include "enemies/baddie.h"
#include "engine/world.h"

namespace vt {
namespace {

KindDef<AfterDemo> afterdemo_kind{kAfterDemo};

constexpr Real kKnightDelay = 3600;  // one minute

}  // namespace

void AfterDemo::on_create() { alarm[0] = kKnightDelay; }

void AfterDemo::on_alarm(int n) {
    if (n != 0) return;
    // The knight's own creation puts it at the enemies' depth.
    if (auto* knight = world().spawn_as<Baddie>(kTutorialKnight, 480, 125, 2)) knight->flash = 1;
}

}  // namespace vt
