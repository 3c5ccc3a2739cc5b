#include "missions/MonologManager.h"

#include "state/SavedKeys.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

// The process-wide values of MonologManager are defined and registered with the others in state/Shared.cpp.

namespace
{
// Adds the lines in list order; a repeated key ends that language's list there, and says so.
template <class Record, class Field>
void Fill(std::map<std::string, std::string>& base, const std::vector<Record>& lines, Field field,
          const char* name)
{
    base.clear();
    for (const Record& r : lines)
    {
        if (base.count(r.MonologKey))
        {
            engine::Debug::LogError(std::string("monologues: the key \"") + r.MonologKey +
                                    "\" is listed twice; the lines after it are not in " + name);
            break;
        }
        base.emplace(r.MonologKey, r.*field);
    }
}

void Empty(const engine::Ref<ui::Text>& t)
{
    if (t) t->text.clear();
}
} // namespace

void MonologManager::Awake()
{
    RegisterRoutine("PlayText", &MonologManager::PlayText);
    Expose("ShowMonolog", &MonologManager::ShowMonolog);
    Expose("HideMonolog", &MonologManager::HideMonolog);
}

void MonologManager::Start()
{
    Fill(Monolog_DataBase, monologs, &MonologStruct::MonologText, "Monolog_DataBase");
    Fill(Monolog_DataBaseEN, monologsEN, &MonologStructEN::MonologTextEN, "Monolog_DataBaseEN");
    engine::SetActive(MonologPanel, false);
    Empty(MonologText);
    Empty(MonologTextEN);
}

void MonologManager::ShowMonolog(std::string MonologKey)
{
    language_nomber = engine::PlayerPrefs::GetFloat(keys::language, 0.0f);
    if (language_nomber == 1.0f || language_nomber == 0.0f)
    {
        const bool russian = language_nomber == 1.0f;
        const auto& base = russian ? Monolog_DataBase : Monolog_DataBaseEN;
        const auto it = base.find(MonologKey);
        if (it == base.end())
        {
            engine::Debug::LogError("Монолога c ключом \"" + MonologKey + "\" нету в базе " +
                                    (russian ? "Monolog_DataBase" : "Monolog_DataBaseEN"));
            return;
        }
        engine::SetActive(MonologPanel, true);
        txt = russian ? MonologText : MonologTextEN;
        if (txt) txt->text = it->second;
        story = txt ? txt->text : it->second;
        if (txt) txt->text.clear();
    }
    StartRoutine("PlayText");
}

void MonologManager::HideMonolog()
{
    engine::SetActive(MonologPanel, false);
    Empty(MonologText);
    Empty(MonologTextEN);
    story.clear();
    StopRoutine("PlayText");
}

engine::Routine MonologManager::PlayText()
{
    const std::u32string line = ui::Utf8Decode(story); // typed a letter at a time, never half a letter
    const double begun = engine::Time::timeAsDouble();
    size_t typed = 0;
    while (typed < line.size())
    {
        // every letter whose moment has come, so that a slow frame rate does not stretch the line
        // beyond its length × speed_text: at 60 frames a second that is one letter a wait
        const double due =
            speed_text > 0.0f ? (engine::Time::timeAsDouble() - begun) / speed_text : line.size();
        const size_t upTo = std::min(line.size(), std::max(typed + 1, static_cast<size_t>(due + 1e-6) + 1));
        for (; typed < upTo; ++typed)
            if (ui::Text* t = txt.get()) t->text += ui::Utf8Encode(line[typed]);
        if (typed < line.size()) co_await engine::WaitSeconds(speed_text);
    }
}
