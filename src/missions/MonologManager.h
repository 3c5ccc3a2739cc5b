// Types out the characters' lines in the subtitle panel during cutscenes, one character at a time,
// in the game's language. The cutscenes' content calls ShowMonolog and HideMonolog at their moments.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "state/Shared.h"

#include <map>
#include <string>
#include <vector>

namespace ui
{
class Text;
}

// A Russian line and an English line, as the scene lists them.
struct MonologStruct
{
    std::string MonologKey;
    std::string MonologText;
};
struct MonologStructEN
{
    std::string MonologKey;
    std::string MonologTextEN;
};

// Its process-wide values (Monolog_DataBase, Monolog_DataBaseEN) come from shared::MonologManager.
class MonologManager : public engine::Component, public shared::MonologManager
{
public:
    std::vector<MonologStruct> monologs;     // Russian lines
    std::vector<MonologStructEN> monologsEN; // English lines
    engine::Ref<engine::GameObject> MonologPanel;
    engine::Ref<ui::Text> MonologText;   // where Russian lines are typed
    engine::Ref<ui::Text> MonologTextEN; // where English lines are typed
    float speed_text = 0.04f;            // pause after each typed character, seconds
    engine::Ref<ui::Text> txt;           // the text being typed into
    std::string story;                   // the whole line being typed
    float language_nomber = 0.0f;        // the language read at the last show

    void ShowMonolog(std::string MonologKey);
    void HideMonolog();

    void Awake() override;
    void Start() override;

private:
    engine::Routine PlayText();
};
