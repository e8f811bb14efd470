/*
 * Turns the UI's draw commands into ImGui draw-list primitives in list order, so later commands
 * cover earlier ones. Each command is drawn inside its own clip rectangle, pushed before and
 * popped after. Rotated fills and images take their corners from Turned, and text goes through
 * Runs, which is called four extra times for an outline. The primitives are just recorded here;
 * ImGui has to render the list afterwards.
 */
#include "engine/present/gl/ImGuiUiDrawer.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include <imgui.h>

#include "engine/present/gl/GlTextures.hpp"
#include "engine/present/ui/UiDrawList.hpp"

namespace engine {

namespace {

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// The runs one after another from `origin`, a new line at each '\n'.
void Runs(ImDrawList& out, ImFont& font, float size, ImVec2 origin,
          const std::vector<RichTextRun>& runs, const Color* only) {
    ImVec2 pen = origin;
    for (const auto& run : runs) {
        // An outline takes its colour from `only` but keeps the run's transparency: outline alpha
        // 0.8 on a run of alpha 0.5 gives 0.4.
        ImU32 color = ToImColor(only ? only->WithAlpha(only->a * run.color.a) : run.color);
        std::size_t start = 0;
        // The <= admits an empty last piece, as after the '\n' in "a\n"; the loop then leaves
        // through the break.
        while (start <= run.text.size()) {
            std::size_t end = run.text.find('\n', start);
            std::size_t stop = end == std::string::npos ? run.text.size() : end;
            const char* begin = run.text.data() + start;
            out.AddText(&font, size, pen, color, begin, run.text.data() + stop);
            // The next run continues on the same line, so the pen moves by the measured width; the
            // 0 means no wrapping.
            pen.x += font.CalcTextSizeA(size, FLT_MAX, 0, begin, run.text.data() + stop).x;
            if (end == std::string::npos) break;
            pen = ImVec2(origin.x, pen.y + size);
            start = end + 1;
        }
    }
}

// The rectangle's corners (top-left, top-right, bottom-right, bottom-left in window pixels)
// turned counter-clockwise on screen about the pivot.
std::array<ImVec2, 4> Turned(const UiDrawCommand& c) {
    const float radians = c.rotation * 3.14159265f / 180, cs = std::cos(radians),
                sn = std::sin(radians);
    const Rect& r = c.rect;
    const ImVec2 corners[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    std::array<ImVec2, 4> turned;
    for (int i = 0; i < 4; ++i) {
        // Window y runs down, so a turn that is counter-clockwise on screen flips the sine.
        const float dx = corners[i].x - c.pivot.x, dy = corners[i].y - c.pivot.y;
        // At 90 degrees, a corner 10 to the right of the pivot gets offset (0, -10), which is
        // straight up in the window.
        turned[i] = ImVec2(c.pivot.x + dx * cs + dy * sn, c.pivot.y - dx * sn + dy * cs);
    }
    return turned;
}

}  // namespace

void DrawUiCommands(const UiDrawList& list, ImDrawList& out, ImFont& font, GlTextures& textures) {
    for (const auto& c : list.commands) {
        ImVec2 min(c.rect.x, c.rect.y), max(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
        // The final true intersects this clip with the one already in force, so a command cannot
        // draw outside the outer clip.
        out.PushClipRect(ImVec2(c.clip.x, c.clip.y),
                         ImVec2(c.clip.x + c.clip.width, c.clip.y + c.clip.height), true);
        switch (c.kind) {
            case UiDrawCommand::Kind::Fill:
                if (c.rotation != 0) {
                    const auto q = Turned(c);
                    out.AddQuadFilled(q[0], q[1], q[2], q[3], ToImColor(c.color));
                } else {
                    out.AddRectFilled(min, max, ToImColor(c.color));
                }
                break;
            case UiDrawCommand::Kind::Circle:
                // The circle fits the shorter side: a 40 by 20 rectangle gives radius 10 about its
                // centre.
                out.AddCircleFilled(ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2),
                                    std::min(c.rect.width, c.rect.height) / 2, ToImColor(c.color),
                                    32);
                break;
            // For the lower quarter of a sprite, uv y 0 and height 0.25, uv0.y becomes 0.75 and
            // uv1.y becomes 1.
            case UiDrawCommand::Kind::Image: {
                // Sprites are stored top row first; uv y runs up in the UI's own terms.
                ImVec2 uv0(c.uv.x, 1 - (c.uv.y + c.uv.height)),
                    uv1(c.uv.x + c.uv.width, 1 - c.uv.y);
                auto id = reinterpret_cast<ImTextureID>(std::uintptr_t(textures.Get(c.texture)));
                if (c.rotation != 0) {
                    // Turned keeps the corner order, so the four uv pairs below must run top-left,
                    // top-right, bottom-right, bottom-left as well.
                    const auto q = Turned(c);
                    out.AddImageQuad(id, q[0], q[1], q[2], q[3], uv0, ImVec2(uv1.x, uv0.y), uv1,
                                     ImVec2(uv0.x, uv1.y), ToImColor(c.color));
                } else {
                    out.AddImage(id, min, max, uv0, uv1, ToImColor(c.color));
                }
                break;
            }
            case UiDrawCommand::Kind::Text:
                if (c.outline) {
                    float d = c.outlineDistance;
                    // The shifted copies go first, so that the real text drawn after them stays on
                    // top.
                    for (ImVec2 offset : {ImVec2(-d, 0), ImVec2(d, 0), ImVec2(0, -d), ImVec2(0, d)})
                        Runs(out, font, c.fontSize, ImVec2(min.x + offset.x, min.y + offset.y),
                             c.runs, &c.outlineColor);
                }
                Runs(out, font, c.fontSize, min, c.runs, nullptr);
                break;
        }
        out.PopClipRect();
    }
}

}  // namespace engine
