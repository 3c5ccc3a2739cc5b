// A window test over the whole wired town (navigation off), with the interface's service started.
#pragma once

#include "support/WindowShots.h"
#include "support/WiredTown.h"

#include "platform/ui/UiService.h"

#include <functional>
#include <string>

namespace testing_support
{

class WiredTownWindow : public WindowTest
{
protected:
    // Opens a 1280x720 window (or skips the test without a display) and loads the town into it;
    // beforeLoad runs once the interface is up, for the saved keys the town reads as it loads.
    void openTown(const std::string& label, const std::function<void()>& beforeLoad = {})
    {
        openWindow(label, 1280, 720);
        if (!window) return;
        ui::StartService();
        if (beforeLoad) beforeLoad();
        engine::Application::RegisterScene(2,
                                           [](engine::Scene& s) { BuildWiredTown(s, WithoutNavigation()); });
        engine::Application::LoadSceneNow(2);
    }
};

} // namespace testing_support
