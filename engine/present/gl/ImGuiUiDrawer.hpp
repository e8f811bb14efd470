#pragma once

struct ImDrawList;
struct ImFont;

namespace engine {

class GlTextures;
struct UiDrawList;

// Draws the UI's commands into an ImGui draw list: our own look, no ImGui windows.
void DrawUiCommands(const UiDrawList& list, ImDrawList& out, ImFont& font, GlTextures& textures);

}  // namespace engine
