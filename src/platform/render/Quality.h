// Two quality levels: 0 low (no shadows, no post-process) and 1 high (sun shadows and the
// post-process pass when a PostProcess component is on).
#pragma once

namespace render
{

class Quality
{
public:
    static void setLevel(int level); // clamped to 0..1
    static int level();
    static bool shadows() { return level() >= 1; }
    static bool postProcess() { return level() >= 1; }

    static int current; // process-wide, 1 at start
};

} // namespace render
