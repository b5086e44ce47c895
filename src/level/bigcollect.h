// The big collectible, worth 50 points.
#pragma once

#include "level/collect.h"

namespace vt {

VT_KIND(kBigCollect, "bigcollect");

class BigCollect : public Collectible {
public:
    void on_create() override;

protected:
    Real value() const override { return 50; }
};

}  // namespace vt
