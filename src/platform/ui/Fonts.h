// The interface's fonts: DejaVu Sans regular and bold with Latin (Extended too), Greek and Cyrillic, baked
// into one Dear ImGui atlas on the CPU at a few sizes, so text measures the same with or without a window.
#pragma once

struct ImFont;
struct ImFontAtlas;

namespace ui::fonts
{

void BakeAhead();                         // starts baking the atlas on a worker thread
ImFontAtlas& Atlas();                     // built on first use, or waited for
ImFont* Pick(bool bold, float pixelSize); // the baked size that draws this size best
ImFont* Reference(bool bold);             // the one text is measured with
bool HaveDejaVu();                        // false: the files were missing and ImGui's own font stands in
bool CanDraw(char32_t c);                 // the fonts hold a glyph for it (text with others shows "?")

} // namespace ui::fonts
