// The title screen's Game Jolt login button (`gamejoltLogIn`) and the
// greeting it creates (`GameJolt_User`).
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "platform/platform.h"

namespace vt {

VT_KIND(kClickableButton, "clickable_button");
VT_KIND(kGameJoltLogIn, "gamejoltLogIn");
VT_KIND(kGameJoltUser, "GameJolt_User");

// A sprite that can be clicked: it brightens and grows a little under the
// mouse, shrinks while held, and clicks when the button is let go over it.
// Its frame is left to the kinds built on it.
class ClickableButton : public Entity {
public:
    bool hover = false;    // the mouse is over it
    bool pressed = false;  // the left button went down on it and is held
    Real feedback_scale = 1;

    void on_create() override;
    void on_step() override;
    void on_mouse_click() override { pressed = true; }
    void on_draw() override;
    virtual void on_click() {}
};

class GameJoltLogIn : public ClickableButton {
public:
    Id request = kNone;  // id of the pending login dialog

    void on_create() override;
    void on_step() override;
    void on_click() override;
    void on_dialog(const DialogAnswer& a) override;
};

class GameJoltUser : public Entity {
public:
    Real loginy = -64;  // bottom edge of the greeting, room pixels
    platform::TextureId spr = 0;  // the avatar once loaded
    std::string my_id, my_type, my_username, my_avatar_url, my_signed_up, my_signed_up_timestamp,
        my_last_logged_in, my_last_logged_in_timestamp, my_status, my_developer_name,
        my_developer_website, my_developer_description;

    std::string greeting() const { return "Welcome back, " + my_username + "!"; }

    void on_create() override;
    void on_draw() override;
    void on_shown() override;
    void on_cleanup() override;

private:
    void fetch_own_record();
};

// Creates the greeting that fetches the user's own record as it is created.
GameJoltUser* spawn_user_greeting(Real x, Real y);

// The title room shows a login button; one is put in when the room has none.
void ensure_login_button();

// Avatar pictures held by greetings now (tests).
int avatar_textures_alive();

}  // namespace vt
