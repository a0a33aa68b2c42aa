/*
 * Drives a running game through text commands and answers in text. Execute splits a line into
 * words, finds the name in a static table, checks the number of arguments and calls the handler,
 * which returns a Result. Handlers find their targets by walking the visible UI in drawing order,
 * so the last match is the topmost one, and then act through the event system, the input or the
 * runtime. Each console also collects log messages from its construction on, with a cursor that
 * marks how far `log` has read.
 */
#include "engine/automation/Console.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace Engine::Automation {

namespace {

constexpr size_t kMaxLogLines = 20000;

// Shared by all consoles. It stays empty until SetSnapshotHandler fills it, and the snapshot
// command tests for that.
Console::SnapshotFn& snapshotHandler() {
    static Console::SnapshotFn fn;
    return fn;
}

Result fail(std::string why, std::string output = {}) { return {false, std::move(why), std::move(output)}; }
Result done(std::string output = {}) { return {true, {}, std::move(output)}; }

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto p : parts) s += p;
    return s;
}

std::string quoted(const std::string& s) { return cat({"\"", s, "\""}); }

// Writes the shortest text that reads back as the same double, whatever the locale: 0.5 gives
// "0.5". That takes at most 24 characters, so the buffer is large enough.
std::string number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be used up, which refuses "12px", and the finite test refuses "inf",
    // "nan" and values too large for a double such as "1e999".
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// ---- the visible UI ----

// Whether the object itself is shown: active, not collapsed, not faded out by its own group.
bool shown(const GameObject* g) {
    if (!g->activeSelf() || g->IsDestroyed()) return false;
    // A scale of 0 on one axis is enough to leave nothing to see.
    auto* t = g->transform();
    if (t->localScale.x == 0 || t->localScale.y == 0) return false;
    for (auto* cg : g->GetComponents<CanvasGroup>())
        if (cg->enabled() && cg->alpha <= 0) return false;
    return true;
}

// Visits the visible UI objects in drawing order (bottom canvas first, depth first).
template <class F>
void forVisible(F&& f) {
    // A std::function, because the lambda has to call itself by name.
    std::function<void(GameObject*, int)> walk = [&](GameObject* g, int depth) {
        // Returning before the children are visited hides the whole subtree, so shown() need not
        // look at parents.
        if (!shown(g)) return;
        f(g, depth);
        for (int i = 0; i < g->childCount(); ++i) walk(g->GetChild(i), depth + 1);
    };
    // The walk starts at the canvas object and would miss an inactive object above it, so a canvas
    // with a parent is asked for its activity in the hierarchy. One without a parent is covered by
    // shown().
    for (Canvas* c : Canvas::RootsBottomToTop())
        if (!c->gameObject()->parent() || c->gameObject()->activeInHierarchy()) walk(c->gameObject(), 0);
}

// Looks at g's own components only, whereas pressTarget may answer with a different object that
// handles the press. A line of the screen text needs both to earn its [tap] mark.
bool hasPressHandler(GameObject* g) {
    for (auto& c : g->AllComponents())
        if ((dynamic_cast<IPointerClickHandler*>(c.get()) || dynamic_cast<IPointerDownHandler*>(c.get())) &&
            c->isActiveAndEnabled())
            return true;
    return false;
}

// The object that would take a press on g, or null when none would, or it is not interactable.
GameObject* pressTarget(GameObject* g) {
    GameObject* h = EventSystem::GetEventHandler<IPointerClickHandler>(g);
    if (!h) h = EventSystem::GetEventHandler<IPointerDownHandler>(g);
    if (!h) return nullptr;
    // The handler found is final: when it is not interactable the press counts as refused, and no
    // other handler is tried.
    if (auto* s = h->GetComponent<Selectable>(); s && !s->IsInteractable()) return nullptr;
    return h;
}

bool pathMatches(const std::string& full, const std::string& wanted) {
    if (full == wanted) return true;
    // The character before the ending must be a slash, so "Play" matches "Home/Play" but not
    // "Home/AutoPlay". The size test comes first and keeps the index from going below zero.
    return full.size() > wanted.size() && full.ends_with(wanted) && full[full.size() - wanted.size() - 1] == '/';
}

// The result is in drawing order, bottom first. Callers that want the topmost object go through it
// backwards or keep the last match.
std::vector<GameObject*> objectsAt(const std::string& path) {
    std::vector<GameObject*> out;
    forVisible([&](GameObject* g, int) {
        if (pathMatches(g->Path(), path)) out.push_back(g);
    });
    return out;
}

// Matching is case-sensitive and within one text at a time, so a phrase split over two Text
// components is not found.
bool anyTextContains(const std::string& needle) {
    bool found = false;
    forVisible([&](GameObject* g, int) {
        if (found) return;
        for (auto* t : g->GetComponents<Text>())
            if (t->enabled() && t->shownText().find(needle) != std::string::npos) found = true;
    });
    return found;
}

std::string describe(GameObject* g) {
    // Kinds and details are gathered apart, so that the line shows the kinds together before the
    // details, even when several components contribute to both.
    std::string kinds, details;
    auto addKind = [&](const char* k) {
        if (!kinds.empty()) kinds += ' ';
        kinds += k;
    };
    bool control = false;
    for (auto& c : g->AllComponents()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        // The first matching branch names the component. The type tests inside it are separate,
        // because a selectable may also have a state, a text or a value to show.
        if (auto* s = dynamic_cast<Selectable*>(comp)) {
            addKind(s->Kind());
            control = true;
            if (auto* t = dynamic_cast<Toggle*>(comp)) details += t->isOn() ? " on" : " off";
            if (auto* f = dynamic_cast<InputField*>(comp)) details += cat({" ", quoted(f->text())});
            if (auto* sl = dynamic_cast<Slider*>(comp)) details += " value=" + number(sl->value());
        } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
            addKind(gr->Kind());
            if (auto* t = dynamic_cast<Text*>(comp)) details += cat({" ", quoted(t->shownText())});
            if (auto* im = dynamic_cast<Image*>(comp); im && im->sprite) details += " sprite=" + im->spriteName();
        } else if (auto* sr = dynamic_cast<ScrollRect*>(comp)) {
            addKind("ScrollRect");
            details +=
                " pos=" + number(sr->horizontalNormalizedPosition()) + "," + number(sr->verticalNormalizedPosition());
        } else if (auto* snap = dynamic_cast<HorizontalScrollSnap*>(comp)) {
            addKind("PageView");
            // Pages are counted from 0 inside and shown from 1: page 0 of 3 reads "page=1/3".
            details += " page=" + std::to_string(snap->currentPage() + 1) + "/" + std::to_string(snap->pageCount());
        } else if (dynamic_cast<Canvas*>(comp)) {
            addKind("Canvas");
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
            addKind("Particles");
            details += " " + std::to_string(ps->particleCount());
        }
    }
    // The mark goes to the object that holds the control or handler, not to a plain label inside
    // it, and only if the press would be accepted and a point to tap exists.
    if ((control || hasPressHandler(g)) && pressTarget(g) && EventSystem::TapPoint(g)) details += " [tap]";
    // Dimmed by its own group (to two places).
    for (auto* cg : g->GetComponents<CanvasGroup>())
        if (cg->enabled() && cg->alpha < 1)
            details += " alpha=" + number(std::round(static_cast<double>(cg->alpha) * 100) / 100);
    std::string line = g->Path();
    if (!kinds.empty()) line += "  " + kinds;
    return line + details;
}

// Runs act on the topmost reachable object with that path (a full path or its end) or, when no
// object has that path, showing that text (exact, else containing it); act says whether it
// reached the object, with the reason when not.
Result onTarget(const std::string& what, const std::function<bool(GameObject*, std::string&)>& act) {
    std::string why;
    // Paths take precedence over texts. Once an object has this path, a failure is reported as
    // such and the texts are not searched.
    auto byPath = objectsAt(what);
    for (auto it = byPath.rbegin(); it != byPath.rend(); ++it) {
        GameObject* g = *it;
        GameObject* h = EventSystem::GetEventHandler<IPointerClickHandler>(g);
        if (!h) h = EventSystem::GetEventHandler<IPointerDownHandler>(g);
        // Only a disabled control is skipped here. An object without a handler still goes to act,
        // which can give its own reason.
        if (h)
            if (auto* s = h->GetComponent<Selectable>(); s && !s->IsInteractable()) {
                // Only the first reason is kept, which is the one for the topmost candidate.
                if (why.empty()) why = cat({"'", g->Path(), "' is not interactable"});
                continue;
            }
        std::string reason;
        if (act(g, reason)) return done();
        if (why.empty()) why = reason;
    }
    if (!byPath.empty()) return fail(why);
    std::vector<GameObject*> exact, containing;
    forVisible([&](GameObject* g, int) {
        for (auto* t : g->GetComponents<Text>()) {
            if (!t->enabled()) continue;
            std::string s = t->shownText();
            if (s == what) exact.push_back(g);
            else if (s.find(what) != std::string::npos) containing.push_back(g);
        }
    });
    // An exact text wins over a containing one regardless of the drawing order: "Play" picks the
    // label "Play" even if "Play again" is drawn above it.
    auto& texts = exact.empty() ? containing : exact;
    if (texts.empty()) return fail("no visible object or text " + quoted(what));
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        GameObject* g = *it;
        // Stricter than the search by path: a text with nothing to press is passed over, so that
        // the same words on a button further down can still be reached.
        if (!pressTarget(g)) {
            if (why.empty()) why = quoted(what) + " is not on an interactable control";
            continue;
        }
        std::string reason;
        if (act(g, reason)) return done();
        if (why.empty()) why = reason;
    }
    return fail(why);
}

}  // namespace

// ---- words ----

bool SplitCommand(std::string_view line, std::vector<std::string>& words) {
    // Cleared first, so the caller may reuse the vector. After a false return it holds the words
    // before the unclosed quote.
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quote opens a quoted word only at the start of a word; inside an unquoted one it is an
        // ordinary character. A pair of quotes with nothing between them gives an empty word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Only an escaped quote or backslash loses its backslash. In other places it is
                // kept, so "a\b" stays as typed.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    w += line[i++];
                    continue;
                }
                if (c == '"') {
                    closed = true;
                    break;
                }
                w += c;
            }
            // The line ended inside the quotes. Without the flag, a missing quote would silently
            // swallow the rest of the line as one word.
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

// The first line is the status and the output follows, also after an error. A newline is added
// only if the output lacks one, so answers written one after another do not run together.
std::string Result::Text() const {
    std::string s = ok ? "ok\n" : "error: " + error + "\n";
    s += output;
    if (!output.empty() && output.back() != '\n') s += '\n';
    return s;
}

// ---- commands ----

namespace {

// One command line as its handler gets it: the words (the name first) and the usage to answer with.
struct Call {
    std::string_view usageText;
    // Refers to the words held by Execute, so a Call must not outlive the handler it is passed to.
    const std::vector<std::string>& w;
    Result usage() const { return fail(cat({"usage: ", usageText})); }
};

Result tapOrPoint(const Call& c, bool tap) {
    if (tap) return onTarget(c.w[1], [](GameObject* g, std::string& why) { return EventSystem::Tap(g, &why); });
    Vector2 at;
    // The search ends at the first object for which the lambda returns true, so the point stored
    // is that of the object reached. On failure it is left unused.
    Result r = onTarget(c.w[1], [&](GameObject* g, std::string& why) {
        auto p = EventSystem::TapPoint(g, &why);
        if (p) at = *p;
        return p.has_value();
    });
    if (r.ok) r.output = number(at.x) + " " + number(at.y) + "\n";
    return r;
}

Result pauseOrResume(bool pausing) {
    auto& rt = Runtime::Current();
    // Asking for the state the game is already in is an error, which keeps a script from drifting
    // unnoticed out of step with the game.
    if (pausing == rt.paused()) return fail(pausing ? "already paused" : "not paused");
    if (pausing) {
        // Focus goes before the pause begins and comes back after it has ended, so the two
        // branches mirror each other.
        rt.SetFocus(false);
        rt.SetPaused(true);
    } else {
        rt.SetPaused(false);
        rt.SetFocus(true);
    }
    return done();
}

}  // namespace

struct Console::Command {
    std::string_view name;
    std::string_view usage;    // as `help` and a usage error show it
    // The name itself is not counted, while it is words[0] for the handler. A command with one
    // argument therefore reads w[1] and sees w.size() == 2.
    size_t minArgs, maxArgs;   // the words after the name
    std::string_view summary;  // what it does, for `help`
    // A plain function pointer, so the lambdas in the table cannot capture. State of the console
    // reaches them through the first parameter.
    Result (*run)(Console&, const Call&);
};

// Built on the first call and shared from then on. Execute checks the argument counts before it
// runs a handler, so handlers index the words up to minArgs without testing; only optional words
// need a look at w.size().
const std::vector<Console::Command>& Console::commands() {
    static const std::vector<Command> table = {
        {"screen", "screen", 0, 0,
         "the visible UI as an indented tree (path, kind, text, sprite; [tap] marks controls a tap reaches now)",
         [](Console&, const Call&) { return done(ScreenText()); }},
        {"tap", "tap PATH | tap \"TEXT\"", 1, 1,
         "taps the topmost reachable object with that path (a full path or its end, \"Home/Play\") or showing "
         "that text (exact, else containing it)",
         [](Console&, const Call& c) { return tapOrPoint(c, true); }},
        {"point", "point PATH | point \"TEXT\"", 1, 1,
         "the screen point (pixels, origin bottom left) where `tap` would press that object, as \"X Y\"",
         [](Console&, const Call& c) { return tapOrPoint(c, false); }},
        {"drag", "drag PATH DX DY", 3, 3, "presses on PATH, moves by DX, DY screen pixels (y up) and releases",
         [](Console&, const Call& c) {
             double dx, dy;
             // Both distances are checked before the search, so a malformed number gives the usage
             // and moves nothing.
             if (!parseNumber(c.w[2], dx) || !parseNumber(c.w[3], dy)) return c.usage();
             auto objs = objectsAt(c.w[1]);
             if (objs.empty()) return fail("no visible object '" + c.w[1] + "'");
             std::string why;
             for (auto it = objs.rbegin(); it != objs.rend(); ++it)
                 if (EventSystem::Drag(*it, {static_cast<float>(dx), static_cast<float>(dy)},
                                       why.empty() ? &why : nullptr))
                     return done();
             return fail(why);
         }},
        {"type", "type PATH \"TEXT\"", 2, 2, "focuses the input field at PATH, replaces its text by typing TEXT",
         [](Console&, const Call& c) {
             InputField* field = nullptr;
             // There is no break, so the last interactable field in drawing order wins, which is
             // the topmost one.
             for (auto* g : objectsAt(c.w[1]))
                 if (auto* f = g->GetComponent<InputField>(); f && f->IsInteractable()) field = f;
             if (!field) return fail("no interactable input field at '" + c.w[1] + "'");
             std::string why;
             if (!EventSystem::Tap(field->gameObject(), &why)) return fail(why);
             // A tap that succeeds does not prove that the field took the focus. Without this test
             // the old text would be cleared and the typing would go elsewhere.
             if (!field->isFocused())
                 return fail(cat({"'", field->gameObject()->Path(), "' did not take the typing focus"}));
             field->SetText("");
             Input::TypeText(c.w[2]);
             // Runs a frame before the answer, so that the next command meets the game after it
             // has had a turn with the typed text.
             Runtime::Current().Frame();
             return done();
         }},
        {"key", "key NAME", 1, 1, "presses and releases a key (\"Escape\"/\"Back\", \"Return\", \"A\", ...)",
         [](Console&, const Call& c) {
             KeyCode k = KeyCodeFromName(c.w[1]);
             if (k == KeyCode::None) return fail("unknown key '" + c.w[1] + "'");
             auto& rt = Runtime::Current();
             // Press and release are each followed by a frame, so the key is down for one whole
             // frame instead of going down and up within the same one.
             Input::KeyDown(k);
             rt.Frame();
             Input::KeyUp(k);
             rt.Frame();
             return done();
         }},
        {"wait", "wait SECONDS", 1, 1, "runs the game for that much game time at the target frame rate",
         [](Console&, const Call& c) {
             double s;
             if (!parseNumber(c.w[1], s) || s < 0) return c.usage();
             Runtime::Current().RunFor(s);
             return done();
         }},
        {"until", "until \"TEXT\" [SECONDS]", 1, 2,
         "runs frames until a visible text contains TEXT (10 s by default); fails with the screen printed when "
         "it does not appear",
         [](Console&, const Call& c) {
             double s = 10;
             // Three words mean that the time was given: the name, the text and the seconds.
             if (c.w.size() == 3 && (!parseNumber(c.w[2], s) || s < 0)) return c.usage();
             const std::string& text = c.w[1];
             if (Runtime::Current().RunUntil([&] { return anyTextContains(text); }, s)) return done();
             // The screen goes along as output, so the answer shows what was visible instead of
             // the text.
             return fail(quoted(text) + " did not appear within " + number(s) + " s", ScreenText());
         }},
        {"clock", "clock +SECONDS", 1, 1, "time spent away: the device's wall clock jumps (pause, focus, resume)",
         [](Console&, const Call& c) {
             double s;
             // The plus sign is required and cut off before parsing: "+90" gives 90. The test for
             // a negative value still matters, because "+-5" would otherwise pass as -5.
             if (!c.w[1].starts_with("+") || !parseNumber(c.w[1].substr(1), s) || s < 0) return c.usage();
             Runtime::Current().SimulateTimeAway(s);
             return done();
         }},
        {"pause", "pause", 0, 0, "application pause and focus lost",
         [](Console&, const Call&) { return pauseOrResume(true); }},
        {"resume", "resume", 0, 0, "focus regained and the pause ended",
         [](Console&, const Call&) { return pauseOrResume(false); }},
        {"prefs", "prefs KEY [INT]", 1, 2, "the stored preference; with INT, stores that integer first",
         [](Console&, const Call& c) {
             const std::string& key = c.w[1];
             if (c.w.size() == 3) {
                 char* end = nullptr;
                 const long value = std::strtol(c.w[2].c_str(), &end, 10);
                 // Characters left after the digits, as in "12a", are refused before anything is
                 // stored.
                 if (c.w[2].empty() || *end || value < INT_MIN || value > INT_MAX)
                     return fail("not an integer: " + c.w[2]);
                 PlayerPrefs::SetInt(key, static_cast<int>(value));
             }
             if (!PlayerPrefs::HasKey(key)) return done(key + " is not set\n");
             // The store is typed: a read of another type gives the default, so the sentinels tell the type.
             const std::string none = "\x01";
             if (auto s = PlayerPrefs::GetString(key, none); s != none) return done(key + " = " + quoted(s) + "\n");
             // Two reads with different defaults agree only when an int is stored: 7 comes back as
             // 7 both times, while a float gives INT_MIN and INT_MAX and falls through to the read
             // below.
             int a = PlayerPrefs::GetInt(key, INT_MIN), b = PlayerPrefs::GetInt(key, INT_MAX);
             if (a == b) return done(key + " = " + std::to_string(a) + "\n");
             float f = PlayerPrefs::GetFloat(key, NAN);
             return done(key + " = " + number(f) + "\n");
         }},
        {"log", "log [TAG]", 0, 1,
         "log lines since the previous `log`, those tagged \"[TAG]\" when given (TAG|TAG...: any of them)",
         [](Console& self, const Call& c) {
             std::vector<std::string> tags;
             // Splits at the bars and adds missing brackets: "Audio|[Net]" becomes "[Audio]" and
             // "[Net]". The size test in the condition keeps w[1] from being read when no tag was
             // given, and the list then stays empty.
             for (size_t at = 0; c.w.size() == 2 && at <= c.w[1].size();) {
                 size_t bar = std::min(c.w[1].find('|', at), c.w[1].size());
                 std::string tag = c.w[1].substr(at, bar - at);
                 tags.push_back(tag.starts_with("[") ? tag : "[" + tag + "]");
                 at = bar + 1;
             }
             auto tagged = [&](const std::string& line) {
                 // Without tags each line passes. Otherwise one tag is enough, and it may stand
                 // anywhere in the line.
                 return tags.empty() || std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
                            return line.find(tag) != std::string::npos;
                        });
             };
             std::string out;
             std::lock_guard lock(self.logMu);
             for (size_t i = self.logCursor; i < self.logLines.size(); ++i)
                 if (tagged(self.logLines[i])) out += self.logLines[i] + "\n";
             // The cursor passes over lines that did not match as well, so a later `log` with
             // another tag does not bring them back.
             self.logCursor = self.logLines.size();
             return done(out);
         }},
        {"snapshot", "snapshot FILE", 1, 1, "draws the screen to a PNG (once drawing is registered)",
         [](Console&, const Call& c) {
             if (!snapshotHandler()) return fail("drawing not available");
             std::string why;
             // The handler's own reason is preferred; the general one is used when it left none.
             if (!snapshotHandler()(c.w[1], &why)) return fail(why.empty() ? "snapshot failed" : why);
             return done();
         }},
        {"quit", "quit", 0, 0, "asks the application to quit",
         [](Console& self, const Call&) {
             // Stops RunScript before it reads another line, while the call below asks the game
             // itself to quit.
             self.quit = true;
             Runtime::Current().Quit();
             return done();
         }},
        {"help", "help", 0, 0, "these commands",
         [](Console&, const Call&) {
             size_t width = 0;
             for (const auto& cmd : commands()) width = std::max(width, cmd.usage.size());
             std::string out;
             for (const auto& cmd : commands()) {
                 out += cmd.usage;
                 // Pads to the longest usage plus two spaces, so the summaries line up: with a
                 // longest usage of 30, "quit" gets 28 spaces.
                 out.append(width + 2 - cmd.usage.size(), ' ');
                 out += cat({cmd.summary, "\n"});
             }
             return done(out);
         }},
    };
    return table;
}

// ---- console ----

Console::Console() {
    // The listener holds this console's address, so the handle is kept for the destructor to
    // remove it.
    logHandle = Debug::logMessageReceived().Add([this](const std::string& msg, const std::string&, LogType) {
        std::lock_guard lock(logMu);
        logLines.push_back(msg);
        if (logLines.size() > kMaxLogLines) {  // keep the newest lines
            size_t drop = logLines.size() - kMaxLogLines;
            logLines.erase(logLines.begin(), logLines.begin() + static_cast<std::ptrdiff_t>(drop));
            // The cursor is an index and must move with the erased front: after dropping 1 line,
            // 15000 becomes 14999. If unread lines were dropped too, it goes to 0, the oldest line
            // left.
            logCursor = logCursor > drop ? logCursor - drop : 0;
        }
    });
}

Console::~Console() { Debug::logMessageReceived().Remove(logHandle); }

void Console::SetSnapshotHandler(SnapshotFn fn) { snapshotHandler() = std::move(fn); }

std::string Console::ScreenText() {
    // The canvases are refreshed before the walk reads from them, in a pass of its own over all
    // the roots.
    for (Canvas* c : Canvas::RootsBottomToTop()) c->Refresh();
    std::string out;
    forVisible([&](GameObject* g, int depth) {
        // Two spaces for each level below the canvas, so a grandchild is indented by four.
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += describe(g);
        out += '\n';
    });
    return out;
}

// Problems with the line come back as a failed Result, in the order quotes, running game, name,
// number of arguments. Blank lines and comments succeed before the game is asked for, so they pass
// without one.
Result Console::Execute(std::string_view line) {
    std::vector<std::string> words;
    if (!SplitCommand(line, words)) return fail("unclosed quote");
    if (words.empty() || words[0].starts_with("#")) return done();
    if (!Runtime::HasCurrent()) return fail("no running game");
    const auto& table = commands();
    auto cmd = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == words[0]; });
    if (cmd == table.end()) return fail("unknown command '" + words[0] + "'");
    const Call call{cmd->usage, words};
    // The subtraction cannot wrap around, because an empty list has already returned above.
    if (words.size() - 1 < cmd->minArgs || words.size() - 1 > cmd->maxArgs) return call.usage();
    try {
        return cmd->run(*this, call);
    } catch (const std::exception& e) {
        // An exception derived from std::exception becomes an ordinary error, so the console can
        // go on to the next command.
        return fail(std::string("command failed: ") + e.what());
    }
}

bool Console::RunLine(std::string_view line, std::ostream& out) {
    std::vector<std::string> words;
    // Blank lines and comments leave no echo and no answer. A line with an unclosed quote fails
    // this test on purpose and goes on to Execute, which reports it.
    if (SplitCommand(line, words) && (words.empty() || words[0].starts_with("#"))) return true;
    Result r = Execute(line);
    out << "> " << line << "\n" << r.Text();
    // A program reading the answers through a pipe gets each one at once, not when the buffer
    // fills.
    out.flush();
    return r.ok;
}

// Returns 1 at the first line that fails and leaves the rest unread. The end of the input and the
// quit command both give 0; quit is tested before the next line is taken from the stream.
int Console::RunScript(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit && std::getline(in, line))
        if (!RunLine(line, out)) return 1;
    return 0;
}

}  // namespace Engine::Automation
