// What the window's SDL events become: fingers in y-up screen pixels, the mouse as one finger,
// SDL's mouse copies of touches dropped, keys by scancode and text for the focused field.
#include "UiFixture.h"

#include <SDL2/SDL.h>

#include <cstring>

using engine::Vector2;
using ui::Input;

struct UiSdlEvents : UiTest
{
    std::shared_ptr<ui::UiService> service;
    void SetUp() override
    {
        start({});
        service = std::make_shared<ui::UiService>();
    }
    void send(const SDL_Event& e) { service->handleEvent(e); }
};

TEST_F(UiSdlEvents, FingersAndTheMouseBecomeTouches)
{
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 55;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f; // a quarter down from the top
    send(e);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID; // SDL's mouse copy of that finger
    copy.button.button = SDL_BUTTON_LEFT;
    send(copy);
    SDL_Event fake{};
    fake.type = SDL_FINGERDOWN;
    fake.tfinger.touchId = SDL_MOUSE_TOUCHID; // and SDL's finger copy of a mouse
    send(fake);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).position, Vector2(480, 810)) << "y up, on the 1920x1080 screen";

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    key.key.keysym.sym = 0x0446; // 'ц' on a Russian layout: the place on the keyboard counts
    send(key);
    frame();
    EXPECT_TRUE(Input::isKeyDown(ui::Key::W));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ц");
    send(text);
    frame();
    EXPECT_EQ(Input::textThisFrame(), "ц");
}
