// Tutorial signs: holding up at one opens a dialog box with its text and
// holds the player until the box is closed.
#pragma once

#include <string>
#include <vector>

#include "engine/entity.h"

namespace vt {

VT_KIND(kTutorialSign, "tutorialsign");

class TutorialSign : public Entity {
public:
    std::vector<std::string> text{"Welcome to the tutorial!"};
    Real text_width = 800;
    Real text_last = 0;

    void on_create() override;
    void on_collision(Entity& other) override;
    // Accepts text[N] (a template, see expand_sign_text), text_last, text_width.
    bool set_property(const std::string& name, const PropValue& v) override;
};

// Replaces {jump}, {down}, {up}, {attack} and {dash} by the names of the
// keyboard keys bound to them now; anything else in braces stays as written.
std::string expand_sign_text(const std::string& templ);

}  // namespace vt
