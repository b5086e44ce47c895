#include "level/titlecreature.h"

namespace vt {
namespace {

KindDef<TitleCreature> titlecreature_kind{"titlecreature", {.sprite = "spr_titlecreature"}};

}  // namespace
}  // namespace vt
