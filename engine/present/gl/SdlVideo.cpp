/*
 * Runs an SDL window with an OpenGL 3.3 context as a video backend, taking events in and putting
 * finished frames out. PollInput drains SDL's queue into the engine's input and the desktop
 * controls. Present renders the scene to one offscreen target, stretches it into a second of
 * screen size, draws the UI over it there and copies the result to the window. CreateSdlVideo
 * makes the window and context before the backend object, and Init must succeed before Present is
 * called. The GL objects are released while their context still exists.
 */
#include "engine/present/gl/SdlVideo.hpp"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/GlRenderer.hpp"
#include "engine/present/gl/GlTarget.hpp"
#include "engine/present/gl/GlTextures.hpp"
#include "engine/present/gl/ImGuiUiDrawer.hpp"

namespace engine {

namespace {

// Looks up the keycode, which follows the keyboard layout and not the physical position. Both
// Enter keys give Key::Enter, and a key outside the table gives nullopt, which PollInput drops.
std::optional<Key> MapKey(SDL_Keycode code) {
    static const std::map<SDL_Keycode, Key> keys{
        {SDLK_w, Key::W},
        {SDLK_a, Key::A},
        {SDLK_s, Key::S},
        {SDLK_d, Key::D},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_TAB, Key::Tab},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_LCTRL, Key::LeftControl},
        {SDLK_e, Key::E},
        {SDLK_f, Key::F},
        {SDLK_g, Key::G},
        {SDLK_q, Key::Q},
        {SDLK_r, Key::R},
        {SDLK_c, Key::C},
        {SDLK_i, Key::I},
        {SDLK_m, Key::M},
        {SDLK_b, Key::B},
        {SDLK_1, Key::Alpha1},
        {SDLK_2, Key::Alpha2},
        {SDLK_3, Key::Alpha3},
        {SDLK_4, Key::Alpha4},
        {SDLK_5, Key::Alpha5},
        {SDLK_6, Key::Alpha6},
    };
    auto found = keys.find(code);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

// Owns the window and context it is given, and its destructor also closes SDL's video subsystem.
// The Presentation is just referenced and must outlive this object, as ImGui borrows its font
// atlas.
class SdlVideo : public VideoBackend {
public:
    // Building `textures` uploads a texture at once, so the context must be current by now;
    // SDL_GL_CreateContext leaves it so.
    SdlVideo(Presentation& presentation, SDL_Window* window, SDL_GLContext context,
             const std::filesystem::path& textureFolder, bool desktop)
        : presentation(presentation),
          window(window),
          context(context),
          textures(std::in_place, textureFolder, presentation.Textures(),
                   presentation.GetWorld().GetLog()),
          desktop(desktop) {}

    ~SdlVideo() override {
        // The deletions below act on whichever context is current.
        SDL_GL_MakeCurrent(window, context);
        // Null when Init failed before reaching ImGui. The two backends shut down first because
        // they still need the ImGui context.
        if (imgui) {
            ImGui::SetCurrentContext(imgui);
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(imgui);
        }
        // Reset by hand, because members are destroyed after this body, when the GL context would
        // already be gone.
        renderer.reset();
        sceneTarget.reset();
        finalTarget.reset();
        textures.reset();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Init(std::string& error) {
        renderer.emplace();
        if (!renderer->Init(error)) return false;
        sceneTarget.emplace();
        finalTarget.emplace();
        // ImGui shares this atlas without owning it, and Present draws with a font that must come
        // from the same atlas.
        imgui = ImGui::CreateContext(&presentation.GetFonts().Atlas());
        ImGui::SetCurrentContext(imgui);
        ImGuiIO& io = ImGui::GetIO();
        // Null stops ImGui from writing its settings file.
        io.IniFilename = nullptr;
        // Keeps ImGui's SDL backend from changing or showing the mouse cursor.
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        ImGui_ImplSDL2_InitForOpenGL(window, context);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        ReadDrawableSize();
        SDL_DisplayMode mode;
        // If the query fails, the native size is left as it was.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            presentation.GetScreen().SetNativeSize(mode.w, mode.h);
        return true;
    }

    bool WantsFrames() const override { return true; }

    void PollInput(Input& input, Screen& screen) override {
        DesktopControls& controls = presentation.Desktop();
        SDL_Event event;
        const float w = float(screen.Width()), h = float(screen.Height());
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    input.RequestQuit();
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadDrawableSize();
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // SDL gives finger positions as fractions from the top, while the engine's y
                    // runs up: 0.25 on a screen 720 high becomes 540.
                    Vec2 at{event.tfinger.x * w, (1 - event.tfinger.y) * h};
                    int finger = Finger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                    // A move or lift from a finger whose press was not seen has no number and is
                    // ignored.
                    if (finger < 0) break;
                    using Kind = Input::PointerInput::Kind;
                    Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                                : event.type == SDL_FINGERUP ? Kind::Up
                                                             : Kind::Move;
                    input.PushPointer({kind, finger, at});
                    // Erased after the event is pushed, so the number is free for the next finger
                    // that goes down.
                    if (event.type == SDL_FINGERUP) fingers.erase(event.tfinger.fingerId);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Mouse events made from touches are skipped, because the finger events above
                    // already report them.
                    if (!desktop || event.button.which == SDL_TOUCH_MOUSEID ||
                        event.button.button != SDL_BUTTON_LEFT)
                        break;
                    controls.MouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                                         {float(event.button.x), h - float(event.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (!desktop || event.motion.which == SDL_TOUCH_MOUSEID) break;
                    // Both the position and the relative motion are flipped to y up, so dragging
                    // upwards gives a positive y change.
                    controls.MouseMotion({float(event.motion.x), h - float(event.motion.y)},
                                         {float(event.motion.xrel), -float(event.motion.yrel)});
                    break;
                case SDL_MOUSEWHEEL:
                    input.PushScroll(float(event.wheel.y));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // A held key sends repeats; without them, the input sees one down and one up
                    // per press.
                    if (event.key.repeat) break;
                    if (auto key = MapKey(event.key.keysym.sym)) {
                        bool down = event.type == SDL_KEYDOWN;
                        input.PushKey(*key, down);
                        if (desktop) controls.KeyChanged(*key, down);
                    }
                    break;
                case SDL_TEXTINPUT:
                    input.PushText(event.text.text);
                    break;
                default:
                    break;
            }
        }
        // Decided after the queue is empty, so that it reflects the last event, and SDL is called
        // only when the mode has to change.
        bool relative = desktop && controls.LookMode();
        if (relative != (SDL_GetRelativeMouseMode() == SDL_TRUE))
            SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    }

    void Present(const RenderFrame& frame, const UiDrawList& ui) override {
        SDL_GL_MakeCurrent(window, context);
        const Screen& screen = presentation.GetScreen();
        int w = screen.Width(), h = screen.Height();
        // A 1280 by 720 screen at scale 0.5 renders the scene at 640 by 360. The max with 1 below
        // keeps a tiny window from asking for a texture of size 0.
        float scale = std::clamp(frame.pipeline.renderScale, 0.1f, 2.0f);
        int sw = std::max(1, int(float(w) * scale)), sh = std::max(1, int(float(h) * scale));
        sceneTarget->Ensure(sw, sh);
        finalTarget->Ensure(w, h);
        renderer->Render(frame, *sceneTarget, *textures);

        // The scene, drawn at the render scale, fills the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalTarget->Framebuffer());
        // Linear filtering is allowed because only colour is copied; a blit that includes depth
        // must use nearest.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);

        // From here drawing lands on the screen-sized target, so the UI stays sharp at a low
        // render scale.
        finalTarget->Bind();
        ImGui::SetCurrentContext(imgui);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        // The SDL backend has just written the window's own size and pixel scale. The target is w
        // by h pixels, so these values must replace them before ImGui::NewFrame reads them.
        io.DisplaySize = ImVec2(float(w), float(h));
        io.DisplayFramebufferScale = ImVec2(1, 1);
        ImGui::NewFrame();
        // The background list needs no ImGui window, but it can be filled only between NewFrame
        // and Render.
        DrawUiCommands(ui, *ImGui::GetBackgroundDrawList(), *presentation.GetFonts().Font(),
                       *textures);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        int dw = 0, dh = 0;
        // The drawable can differ in size from the screen the frame was built for, so the last
        // copy stretches to fit it.
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        glBlitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(window);
        presented = true;
    }

    bool SaveScreenshot(const std::filesystem::path& file) override {
        SDL_GL_MakeCurrent(window, context);
        // Reads the offscreen target, which still holds the last frame with its UI; the window's
        // back buffer is undefined after a swap. Before the first Present there is nothing to save
        // and the result is false.
        return presented && finalTarget->WritePng(file);
    }

    void Apply(const Screen& screen) override {
        // Desktop full screen keeps the display's current mode, so a size is requested just for a
        // windowed screen.
        SDL_SetWindowFullscreen(window, screen.FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!screen.FullScreen()) SDL_SetWindowSize(window, screen.Width(), screen.Height());
        SDL_GL_SetSwapInterval(screen.VSyncCount() > 0 ? 1 : 0);
        // The system may grant another size than the one asked for, so the real one is read back
        // into the screen.
        ReadDrawableSize();
    }

private:
    // The screen's size is the window's drawable size in pixels.
    void ReadDrawableSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        presentation.GetScreen().SetWindowSize(w, h);
    }

    // Small finger numbers for SDL's finger ids: the lowest free one when a finger goes down.
    int Finger(SDL_FingerID id, bool down) {
        if (auto found = fingers.find(id); found != fingers.end()) return found->second;
        // Only a press may claim a number; -1 tells PollInput to skip the event.
        if (!down) return -1;
        // With fingers 0 and 1 down, lifting 0 frees it: the next press tries 0, finds it unused
        // and takes it, while the other finger stays 1.
        int n = 0;
        while (std::any_of(fingers.begin(), fingers.end(),
                           [n](const auto& entry) { return entry.second == n; }))
            ++n;
        fingers[id] = n;
        return n;
    }

    Presentation& presentation;
    SDL_Window* window;
    SDL_GLContext context;
    std::optional<GlTextures> textures;
    std::optional<GlRenderer> renderer;
    std::optional<GlTarget> sceneTarget, finalTarget;
    ImGuiContext* imgui = nullptr;
    std::map<SDL_FingerID, int> fingers;
    bool desktop;
    bool presented = false;
};

}  // namespace

std::unique_ptr<VideoBackend> CreateSdlVideo(const PresentationOptions& options,
                                             Presentation& presentation) {
    Log& log = presentation.GetWorld().GetLog();
    // Stops SDL from making mouse events out of touches and touches out of the mouse, so that one
    // gesture is not reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.Error(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    // These attributes must be set before the window is created, because they shape its pixel
    // format and the later context. Version 3.3 core matches the GLSL version given to ImGui in
    // Init.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window's nominal size,
    // which is why sizes are read from the drawable.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window) {
        log.Error(std::string("no window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Until an SdlVideo exists, a failure has to undo the earlier steps by hand, last one first.
    if (!context) {
        log.Error(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Applies to the current context, so it follows context creation; a count above 1 still gives
    // an interval of 1.
    SDL_GL_SetSwapInterval(presentation.GetScreen().VSyncCount() > 0 ? 1 : 0);
    // From here the object owns the window, the context and the subsystem.
    auto video = std::make_unique<SdlVideo>(presentation, window, context,
                                            options.dataFolder / "present" / "textures",
                                            options.desktopControls);
    std::string error;
    // Returning destroys `video`, and its destructor does the cleanup, coping with parts that Init
    // did not reach.
    if (!video->Init(error)) {
        log.Error("renderer: " + error);
        return nullptr;
    }
    return video;
}

}  // namespace engine
