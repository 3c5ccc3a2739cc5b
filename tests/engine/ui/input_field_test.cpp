// Typing into a field: UTF-8 characters, the character limit counted in characters, backspace,
// select-all on focus, the keyboard request and the end of the edit.
#include "UiFixture.h"

#include "platform/ui/Automation.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Utf8.h"

using ui::Input;
using ui::Key;

// The scene holds the field, and this pointer only borrows it. The callbacks log each reported
// value into changes and ends, so the tests can check what was reported as well as what the field
// holds.
struct UiField : UiTest
{
    ui::InputField* field = nullptr;
    std::vector<std::string> changes, ends;
    void SetUp() override
    {
        start(
            [this](engine::Scene& s)
            {
                engine::GameObject* c = ui::CreateCanvas(s, "Menu");
                field = ui::CreateInputField(*c, "name_field", "Имя", {0.5f, 0.5f}, {0, 0}, {700, 110}, 8);
                field->onValueChanged.push_back([this](const std::string& v) { changes.push_back(v); });
                field->onEndEdit.push_back([this](const std::string& v) { ends.push_back(v); });
            });
        frame();
    }
    void type(std::string_view text)
    {
        Input::injectText(text);
        frame();
    }
    // Press and release are both queued before one frame, which is enough because a key pressed
    // and let go within a frame still counts as pressed.
    void key(Key k)
    {
        Input::injectKey(k, true);
        Input::injectKey(k, false);
        frame();
    }
};

TEST_F(UiField, Utf8EditingWithinTheLimit)
{
    tap(field->rectTransform()->screenCenter());
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive()) << "focus asks for the on-screen keyboard";

    type("Жёлудь");
    EXPECT_EQ(field->text(), "Жёлудь");
    type("ёж-42"); // 6 + 5 characters against a limit of 8
    EXPECT_EQ(field->text(), "Жёлудьёж");
    // Eight characters, though sixteen bytes: a limit counted in bytes would have stopped after
    // four letters.
    EXPECT_EQ(ui::Utf8Length(field->text()), 8u);
    type("x");
    EXPECT_EQ(field->text(), "Жёлудьёж") << "full: nothing more goes in";

    key(Key::Backspace);
    EXPECT_EQ(field->text(), "Жёлудьё") << "backspace removes a whole two-byte letter";
    // The press and the repeat each delete one letter, "ё" and then "ь", although both arrive in
    // the same frame.
    Input::injectKey(Key::Backspace, true);
    Input::injectKey(Key::Backspace, true, true); // held: the key repeats
    Input::injectKey(Key::Backspace, false);
    frame();
    EXPECT_EQ(field->text(), "Жёлуд");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape. Three characters survive, which with the five already there just fill the limit
    // of 8.
    type("a\xD0\n\xFF"
         "b😀"); // a cut sequence, a newline, a stray byte, then a four-byte emoji
    EXPECT_EQ(field->text(), "Жёлудab😀");

    key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "Жёлудab😀");
    EXPECT_EQ(changes.back(), "Жёлудab😀");

    type("zz");
    EXPECT_EQ(field->text(), "Жёлудab😀") << "typing with no field focused goes nowhere";
}

TEST_F(UiField, FocusSelectsAllAndTappingAwayEndsTheEdit)
{
    field->setText("Алексей Петрович"); // cut to the limit like typed text
    EXPECT_EQ(field->text(), "Алексей ");
    tap(field->rectTransform()->screenCenter());
    EXPECT_TRUE(field->allSelected());
    // The field is full at 8 characters, so this only fits because the selection is removed before
    // the limit is applied.
    type("Оля");
    EXPECT_EQ(field->text(), "Оля") << "the first key replaces the old name";

    // Near the screen's corner, well outside the 700x110 field at its centre.
    tap({20, 20});
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "Оля");

    // The helper is expected to do the whole edit, from focus to commit, so onEndEdit must have
    // reported the new name too.
    EXPECT_TRUE(ui::TypeInto(*field, "Маша"));
    EXPECT_EQ(field->text(), "Маша");
    EXPECT_EQ(ends.back(), "Маша");
}

TEST(UiUtf8, LengthsAndCuts)
{
    EXPECT_EQ(ui::Utf8Length("Kelmirad"), 8u);
    EXPECT_EQ(ui::Utf8Length("Кельмирад"), 9u);
    EXPECT_EQ(ui::Utf8Truncate("Кельмирад", 3), "Кел");
    EXPECT_EQ(ui::Utf8Truncate("ab😀c", 3), "ab😀");
    EXPECT_EQ(ui::Utf8Clean("\xE2\x82"), "") << "a cut three-byte sequence";
    // Decoded naively, C0 AF gives 0x2F, a slash, in two bytes where one is enough; ED A0 80 below
    // gives 0xD800, half of a UTF-16 pair.
    EXPECT_EQ(ui::Utf8Clean("\xC0\xAF"), "") << "an overlong slash";
    EXPECT_EQ(ui::Utf8Clean("\xED\xA0\x80"), "") << "a lone surrogate";
    std::string s = "ё";
    // "ё" is the two bytes D1 91; removing only the last would leave a broken lead byte behind.
    ui::Utf8PopBack(s);
    EXPECT_EQ(s, "");
}
