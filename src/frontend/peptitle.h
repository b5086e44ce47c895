// The title character: kind `peptitle`. It plays its flourish when the title
// is called up and greys out while options or quit is highlighted.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kPepTitle, "peptitle");

class PepTitle : public Entity {
public:
    void on_create() override;
    void on_step() override;
};

}  // namespace vt
