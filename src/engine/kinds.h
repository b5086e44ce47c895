// Every kind the game's code names, declared once.
//
// Code names a kind only through these constants (place_meeting(p, x, y,
// kWall)): a misspelt constant does not compile, and start-up stops with the
// kind's name when a constant has no registered kind behind it. Each constant
// is resolved once, when the registry is finalised; a query then costs an
// array read, never a comparison of names.
//
// Adding a kind: one line here, and a KindDef in the kind's own file.
#pragma once

#include <cstdint>

namespace vt {

// X(constant, registered name)
#define VT_GAME_KINDS(X) \
    /* sound and music */ \
    X(kMusic, "music") \
    /* the chase */ \
    X(kAlarm, "alarm") \
    X(kFrankEye, "frankeye") \
    X(kFrankPosChange, "frankposchange") \
    X(kFrankwurst, "frankwurst") \
    X(kHideCrate, "hidecrate") \
    /* camera and on-screen display */ \
    X(kCamera, "camera") \
    X(kDialogBox, "dialogbox") \
    X(kMinimap, "minimap") \
    X(kParallax, "parallax") \
    X(kTutorialSign, "tutorialsign") \
    X(kTutorialTimer, "tutorialtimer") \
    /* enemies and hazards */ \
    X(kBaddie, "baddie") \
    X(kForkKnight, "forknight") \
    X(kCheeseSlime, "cheeseslime") \
    X(kOliveFly, "olivefly") \
    X(kTutorialKnight, "tutorialknight") \
    X(kTutorialSlime, "tutorialslime") \
    X(kBaddieHitbox, "baddiehitbox") \
    X(kForkHitbox, "forkhitbox") \
    X(kEnemyGibs, "enemygibs") \
    X(kStar, "star") \
    X(kBangEffect, "bangeffect") \
    X(kBaddieDead, "baddiedead") \
    X(kSpike, "spike") \
    /* menus and screens */ \
    X(kAudioConfig, "audioconfig") \
    X(kDisclaimer, "disclaimer") \
    X(kEndCard, "endcard") \
    X(kKeyConfig, "keyconfig") \
    X(kOptions, "options") \
    X(kPause, "pause") \
    X(kPepTitle, "peptitle") \
    X(kPressStart, "pressstart") \
    X(kSpeedrunConfig, "speedrunconfig") \
    /* level objects */ \
    X(kAfterDemo, "afterdemo") \
    X(kBigCollect, "bigcollect") \
    X(kCollect, "collect") \
    X(kCollectHud, "collecthud") \
    X(kDebris, "debris") \
    X(kDestroyables, "destroyables") \
    X(kDestroyable, "destroyable") \
    X(kDestroyableBig, "destroyablebig") \
    X(kSecretDestroyable, "secretdestroyable") \
    X(kSecretDestroyableBig, "secretdestroyablebig") \
    X(kDoor, "door") \
    X(kFade, "fade") \
    X(kFadeOut, "fadeout") \
    X(kFollowerParent, "followerparent") \
    X(kHallway, "hallway") \
    X(kHpPickup, "hppickup") \
    X(kPepChair, "pepchair") \
    X(kPizzaBoxCreature, "pizzaboxcreature") \
    X(kPlusNumber, "plusnumber") \
    X(kTitleCreature, "titlecreature") \
    X(kToppinFollowerCollect, "toppinfollowercollect") \
    X(kTutorialSkip, "tutorialskip") \
    /* online services */ \
    X(kAsyncDialog, "async_dialog") \
    X(kClickableButton, "clickable_button") \
    X(kGameJoltLogIn, "gamejoltLogIn") \
    X(kGameJoltUser, "GameJolt_User") \
    X(kTrophies, "trophies") \
    /* solids */ \
    X(kWall, "wall") \
    X(kPlatform, "platform") \
    X(kSlope, "slope") \
    X(kMonsterWall, "monsterwall") \
    X(kMonsterPlatform, "monsterplatform") \
    X(kMonsterSlope, "monsterslope") \
    /* the player and its effects */ \
    X(kDoorA, "doorA") \
    X(kDoorB, "doorB") \
    X(kDoorC, "doorC") \
    X(kDoorD, "doorD") \
    X(kDoorF, "doorF") \
    X(kWalkCloud, "walkcloud") \
    X(kDashCloud, "dashcloud") \
    X(kTrail, "trail") \
    X(kBodySlamEffect, "bodyslameffect") \
    X(kLadder, "ladder") \
    X(kStairs, "stairs") \
    X(kPlayer, "player") \
    X(kPlayer1, "player1") \
    /* touch controls */ \
    X(kTouchOverlay, "touch_overlay") \

namespace kind_slots {
enum : std::int32_t {
#define VT_KIND_SLOT(c, n) c,
    VT_GAME_KINDS(VT_KIND_SLOT)
#undef VT_KIND_SLOT
    kCount
};
}  // namespace kind_slots

}  // namespace vt
