/*
 * Registers the kind with its sprite; the behaviour is in the header.
 */
#include "level/titlecreature.h"

namespace vt {
namespace {

KindDef<TitleCreature> titlecreature_kind{kTitleCreature, {.sprite = "spr_titlecreature"}};

}  // namespace
}  // namespace vt
