#include "engine/window/WindowFrontEnd.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioMixer.h"
#include "engine/automation/Console.h"
#include "engine/automation/LineReader.h"
#include "engine/input/Input.h"
#include "engine/render/detail/DrawService.h"
#include "engine/ui/Canvas.h"
#include "engine/window/ScreenScaler.h"

#include <charconv>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>

#if ENGINE_HAVE_SDL2
#include "engine/window/SdlLibrary.h"
#endif

namespace Engine {

bool WindowFrontEnd::ParseSize(std::string_view text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view t, int& out) {
        auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && out >= 64 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

#if ENGINE_HAVE_SDL2

namespace {

KeyCode keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// The loaded library: only called once Available or Open has loaded it.
const detail::SdlLibrary& sdl() { return *detail::LoadSdl(); }

std::string sdlError(const char* what) { return std::string(what) + ": " + sdl().SDL_GetError(); }

}  // namespace

struct WindowFrontEnd::State {
    bool videoStarted = false, audioStarted = false;
    SDL_AudioDeviceID audio = 0;  // the mixer's output; 0 when the machine has none
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;  // the picture's size in the window
    int sourceWidth = 0, sourceHeight = 0;    // the screen's
    ScreenScaler scaler;
    Letterbox box;
    uint64_t shown = 0;  // FrameSignature of the picture in the texture
    bool drawn = false;
    bool pressed = false;  // pointer 0 is down (a press that began on the picture)
    Vector2 pointer;       // its last screen position
    int redraws = 0, frames = 0;

    ~State() {
        if (audio) {
            sdl().SDL_CloseAudioDevice(audio);  // the device's thread has ended when this returns
            AudioMixer::Instance().Close();
        }
        if (audioStarted) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (texture) sdl().SDL_DestroyTexture(texture);
        if (renderer) sdl().SDL_DestroyRenderer(renderer);
        if (window) sdl().SDL_DestroyWindow(window);
        if (videoStarted) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The audio mixer's output: mono float samples pulled by SDL's audio thread. A machine without
    // sound plays nothing and the game goes on.
    void openAudio() {
        if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::Log("[WINDOW] no sound: " + std::string(sdl().SDL_GetError()));
            return;
        }
        audioStarted = true;
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = [](void*, Uint8* stream, int bytes) {
            AudioMixer::Instance().Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
        };
        audio = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!audio) {
            Debug::Log("[WINDOW] no sound: " + std::string(sdl().SDL_GetError()));
            return;
        }
        AudioMixer::Instance().Open(have.freq);
        sdl().SDL_PauseAudioDevice(audio, 0);
        const char* driver = sdl().SDL_GetCurrentAudioDriver();
        Debug::Log("[WINDOW] sound " + std::to_string(have.freq) + " Hz (" + (driver ? driver : "?") + ")");
    }

    void layout() {
        int w = 0, h = 0;
        if (sdl().SDL_GetRendererOutputSize(renderer, &w, &h) != 0) sdl().SDL_GetWindowSize(window, &w, &h);
        Letterbox next = Letterbox::Fit(w, h, Screen::width(), Screen::height());
        if (next.width != box.width || next.height != box.height) drawn = false;  // a new picture at the new size
        box = next;
    }

    void present() {
        sdl().SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        sdl().SDL_RenderClear(renderer);
        if (texture && textureWidth > 0) {
            SDL_Rect dst{box.x, box.y, box.width, box.height};
            sdl().SDL_RenderCopy(renderer, texture, nullptr, &dst);
        }
        sdl().SDL_RenderPresent(renderer);
    }

    // The draw step: a new picture when the screen changed since the last one. The picture is
    // scaled to its size in the window here, only where it changed, and shown unscaled.
    void show(UiRenderer& ui) {
        ++frames;
        uint64_t signature = ui.FrameSignature();
        if (drawn && signature == shown) return;
        const Texture2D& image = ui.Draw();
        if (box.screenWidth != image.width() || box.screenHeight != image.height()) layout();  // the screen was resized
        if (!texture || textureWidth != box.width || textureHeight != box.height || image.width() != sourceWidth ||
            image.height() != sourceHeight) {
            if (texture) sdl().SDL_DestroyTexture(texture);
            textureWidth = textureHeight = 0;
            // Cairo's ARGB32 is premultiplied, native-endian 0xAARRGGBB: shown as it is, the
            // picture appears over black wherever it is transparent.
            texture = sdl().SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                              box.width, box.height);
            if (!texture) {
                Debug::LogError("[WINDOW] " + sdlError("texture"));
                return;
            }
            sdl().SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            textureWidth = box.width;
            textureHeight = box.height;
            sourceWidth = image.width();
            sourceHeight = image.height();
            scaler.SetSize(sourceWidth, sourceHeight, textureWidth, textureHeight);
        }
        shown = signature;
        drawn = true;
        ScreenScaler::Rows rows = scaler.Update(image.pixels().data());
        if (rows.empty()) return;  // the same picture after all
        SDL_Rect band{0, rows.first, scaler.width(), rows.last - rows.first};
        sdl().SDL_UpdateTexture(texture, &band,
                                scaler.output().data() + static_cast<size_t>(rows.first) * scaler.width(),
                                scaler.width() * 4);
        ++redraws;
        present();
    }

    Vector2 screenPoint(int x, int y) const { return box.ToScreen({x + 0.5f, y + 0.5f}); }

    void release() {
        if (!pressed) return;
        pressed = false;
        Input::PointerUp(pointer, 0);
        sdl().SDL_CaptureMouse(SDL_FALSE);
    }

    void windowEvent(Runtime& rt, const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE: rt.RequestQuit(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                release();
                if (rt.focused()) rt.SetFocus(false);
                if (!rt.paused()) rt.SetPaused(true);
                Debug::Log("[WINDOW] focus lost: paused");
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (rt.paused()) rt.SetPaused(false);
                if (!rt.focused()) rt.SetFocus(true);
                Debug::Log("[WINDOW] focus gained: resumed");
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                layout();
                present();
                break;
            case SDL_WINDOWEVENT_EXPOSED: present(); break;
            default: break;
        }
    }

    // The input step: every waiting window event into the engine's input and application state.
    void pump(Runtime& rt) {
        uint32_t id = sdl().SDL_GetWindowID(window);
        SDL_Event e;
        while (sdl().SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: rt.RequestQuit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.windowID == id) windowEvent(rt, e.window);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !pressed &&
                        box.Contains({e.button.x + 0.5f, e.button.y + 0.5f})) {
                        pressed = true;
                        pointer = screenPoint(e.button.x, e.button.y);
                        Input::PointerDown(pointer, 0);
                        sdl().SDL_CaptureMouse(SDL_TRUE);  // a drag may leave the window and come back
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (pressed) {
                        pointer = screenPoint(e.motion.x, e.motion.y);
                        Input::PointerMove(pointer, 0);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                        pointer = screenPoint(e.button.x, e.button.y);
                        release();
                    }
                    break;
                case SDL_KEYDOWN:
                    if (KeyCode k = keyOf(e.key.keysym.sym); k != KeyCode::None && !e.key.repeat) Input::KeyDown(k);
                    break;
                case SDL_KEYUP:
                    if (KeyCode k = keyOf(e.key.keysym.sym); k != KeyCode::None) Input::KeyUp(k);
                    break;
                case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
                default: break;
            }
        }
    }
};

bool WindowFrontEnd::Available(std::string* why) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        if (why) *why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (!detail::LoadSdl(why)) return false;
    sdl().SDL_SetMainReady();
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = sdlError("SDL video");
        return false;
    }
    const char* current = sdl().SDL_GetCurrentVideoDriver();
    std::string driver = current ? current : "";
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // When the named display cannot be reached SDL falls back to a driver without a screen: a
    // window nobody sees, on the real clock, that never ends. Only a driver asked for is taken so.
    if (!set("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
        if (why) *why = "the display named by DISPLAY or WAYLAND_DISPLAY cannot be reached";
        return false;
    }
    return true;
}

bool WindowFrontEnd::Open(std::string* why) {
    if (s && s->window) return true;
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        s.reset();
        return false;
    };
    if (!detail::LoadSdl(why)) return false;
    s = std::make_unique<State>();
    sdl().SDL_SetMainReady();
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdlError("SDL video"));
    s->videoStarted = true;
    sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // only for the moment a resize takes
    uint32_t flags = SDL_WINDOW_SHOWN | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    s->window = sdl().SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!s->window) return fail(sdlError("window"));
    // The picture arrives scaled to its size in the window, so showing it is a plain copy: the
    // software renderer on the window's own framebuffer does that without a GL context (which on
    // a machine without a GPU is a software rasteriser costing more than the game). SDL's
    // SDL_RENDER_DRIVER setting still picks another renderer.
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    if (!driver || !*driver) {
        sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        s->renderer = sdl().SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s->renderer) s->renderer = sdl().SDL_CreateRenderer(s->window, -1, 0);
    if (!s->renderer) return fail(sdlError("renderer"));
    s->layout();
    s->present();
    SDL_RendererInfo info{};
    sdl().SDL_GetRendererInfo(s->renderer, &info);
    s->openAudio();
    Debug::Log("[WINDOW] " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + " (" +
               sdl().SDL_GetCurrentVideoDriver() + ", " + (info.name ? info.name : "?") + ")");
    return true;
}

uint32_t WindowFrontEnd::windowId() const { return s && s->window ? sdl().SDL_GetWindowID(s->window) : 0; }

#else  // built without SDL2: no window, the console front-end is the only one

struct WindowFrontEnd::State {
    Letterbox box;
    int redraws = 0, frames = 0;
    void pump(Runtime&) {}
    void show(UiRenderer&) {}
};

bool WindowFrontEnd::Available(std::string* why) {
    if (why) *why = "built without SDL2";
    return false;
}

bool WindowFrontEnd::Open(std::string* why) {
    if (why) *why = "built without SDL2";
    return false;
}

uint32_t WindowFrontEnd::windowId() const { return 0; }

#endif

WindowFrontEnd::WindowFrontEnd(WindowSettings chosen) : settings(std::move(chosen)) {}
WindowFrontEnd::~WindowFrontEnd() = default;

int WindowFrontEnd::redraws() const { return s ? s->redraws : 0; }
int WindowFrontEnd::frames() const { return s ? s->frames : 0; }
Letterbox WindowFrontEnd::letterbox() const { return s ? s->box : Letterbox{}; }

int WindowFrontEnd::Run(Runtime& rt) {
    std::string why;
    if (!Open(&why)) {
        Debug::LogError("[WINDOW] cannot open a window: " + why);
        return 1;
    }
    State& st = *s;
    auto input = rt.AddHook(HookPhase::Input, [&st, &rt] { st.pump(rt); });
    auto drawing = detail::DrawService::ForCurrentRuntime();
    auto watcher = drawing->AddWatcher([&st, d = drawing.get()] { st.show(d->renderer); });

    // Console lines arrive through the main-thread queue during frames and run between frames,
    // where a command may run frames of its own.
    Automation::Console console;
    std::deque<std::string> lines;
    std::optional<Automation::LineReader> reader;
    if (settings.consoleFd >= 0)
        reader.emplace(settings.consoleFd, [&lines](const std::string& l) { lines.push_back(l); });
    std::ostream& out = settings.consoleOut ? *settings.consoleOut : std::cout;

    rt.RunRealtime([&] {
        while (!lines.empty() && !rt.QuitRequested()) {
            std::string line = std::move(lines.front());
            lines.pop_front();
            console.RunLine(line, out);
        }
        return true;
    });

    reader.reset();
    drawing->RemoveWatcher(watcher);
    rt.RemoveHook(input);
    Debug::Log("[WINDOW] closed after " + std::to_string(st.frames) + " frames, " + std::to_string(st.redraws) +
               " pictures");
    return 0;
}

int WindowFrontEnd::Run(Runtime& runtime, const WindowSettings& settings) {
    WindowFrontEnd front(settings);
    return front.Run(runtime);
}

}  // namespace Engine
