/*
 * Turns a text script into checked lines held in order, then plays them as frame time passes,
 * moving one cursor that does not go back until another script is parsed. Parsing refuses the
 * whole script at its first bad line, so playing can look actions up in the table without checking
 * names again. Actions press, move and lift a simulated finger, tap nodes or keys, click dialog
 * buttons, or print. Walks and drags outlast their line: their target or end time stays in the
 * player, and step carries them on each frame.
 */
#include "game/startup/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string_view>

#include "framework/view/Director.h"
#include "framework/view/PanelBase.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/CustomJoyStick.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Files.h"
#include "platform/engine/Host.h"
#include "platform/engine/Input.h"
#include "platform/engine/WorldDump.h"
#include "platform/ui/Probe.h"
#include "platform/ui/Root.h"
#include "sdk/core/MavUiManager.h"

namespace {
constexpr float kStickReach = 150;  // widget units: beyond the stick's full offset
constexpr float kWalkArrive = 0.2f;

// Null while the HUD panel is not open or has no joystick; pressing and holding then do nothing.
CustomJoyStick* stick() {
    PanelGame* panel = Director::findPanel<PanelGame>();
    return panel ? panel->joystick.get() : nullptr;
}

engine::Vector2 stickScreen(CustomJoyStick* s, engine::Vector2 offset) {
    const engine::Vector2 centre{s->width() * 0.5f, s->height() * 0.5f};
    return ui::Root::stageToScreen(s->localToGlobal(centre + offset));
}

// Checks at most the first n arguments and returns "" when they are fine. strtod stops at the
// first character it can't use, so "12x" leaves a rest and is refused; "inf" and "nan" do parse,
// hence the isfinite test.
std::string numbers(const std::vector<std::string>& args, size_t n) {
    for (size_t i = 0; i < n && i < args.size(); ++i) {
        char* end = nullptr;
        const double v = std::strtod(args[i].c_str(), &end);
        if (!end || *end != '\0' || !std::isfinite(v)) return "'" + args[i] + "' is not a number";
    }
    return "";
}

// The item name of a panel: the last part of its source URL.
std::string itemOf(PanelBase* p) {
    const std::string src = p->getSourceName();
    const size_t slash = src.rfind('/');
    return slash == std::string::npos ? src : src.substr(slash + 1);
}

// Splits the path at its first slash: "A/b/c" looks for b/c inside the open panel whose item is A,
// while plain "A" taps that panel's root. A failed tap is only printed with its reason, and the
// script goes on.
void tapNode(ScriptPlayer& player, const ScriptPlayer::Line& line) {
    const std::string& path = line.args[0];
    const size_t slash = path.find('/');
    const std::string item = path.substr(0, slash);
    PanelBase* panel = nullptr;
    // The loop does not stop at a match, so of several panels with the same item the last in the
    // list is tapped.
    for (PanelBase* p : Director::getPanels())
        if (itemOf(p) == item) panel = p;
    std::string why = "no open panel " + item;
    if (panel) {
        ui::Node* root = panel->getResNode() ? static_cast<ui::Node*>(panel->getResNode()) : panel;
        ui::Node* node = slash == std::string::npos ? root : ui::findByPath(path.substr(slash + 1), root);
        if (!node)
            why = "no such node";
        else if (ui::tap(node, &why))
            return;
    }
    player.output("script line " + std::to_string(line.lineNo) + ": tap " + path + ": " + why + "\n");
}
}  // namespace

std::map<std::string, ScriptPlayer::Action>& ScriptPlayer::actions() {
    static std::map<std::string, Action> table{
        {"touch",
         {0, 0, nullptr,
          [](ScriptPlayer& p, const Line&) {
              p.pressStick();
              p.dragEnd = p.now;  // lifted at the next frame
          }}},
        {"drag",
         {2, 2,
          [](const std::vector<std::string>& a) {
              std::string why = numbers(a, 2);
              if (why.empty() && std::strtod(a[1].c_str(), nullptr) < 0) why = "a drag lasts 0 s or more";
              return why;
          },
          [](ScriptPlayer& p, const Line& l) {
              // A walk left running would steer at the end of the same step and overwrite this
              // angle.
              p.walkTarget.reset();
              p.holdStick(static_cast<float>(std::strtod(l.args[0].c_str(), nullptr)));
              // The end counts from the frame that plays the line, not from the line's own time: a
              // 0.5 s drag due at 2 but played at 2.01 ends at 2.51.
              p.dragEnd = p.now + std::strtod(l.args[1].c_str(), nullptr);
          }}},
        {"walk",
         {2, 2, [](const std::vector<std::string>& a) { return numbers(a, 2); },
          [](ScriptPlayer& p, const Line& l) {
              p.dragEnd = -1;
              p.walkTarget = engine::Vector2{static_cast<float>(std::strtod(l.args[0].c_str(), nullptr)),
                                             static_cast<float>(std::strtod(l.args[1].c_str(), nullptr))};
          }}},
        {"release",
         {0, 0, nullptr,
          [](ScriptPlayer& p, const Line&) {
              // The target must go too, or steerWalk would press the stick again in this very
              // step.
              p.walkTarget.reset();
              p.dragEnd = -1;
              p.releaseStick();
          }}},
        {"tap", {1, 1, nullptr, [](ScriptPlayer& p, const Line& l) { tapNode(p, l); }}},
        {"key",
         {1, 1,
          [](const std::vector<std::string>& a) {
              return engine::keyFromName(a[0]) == engine::Key::None ? "unknown key '" + a[0] + "'" : std::string();
          },
          [](ScriptPlayer&, const Line& l) { engine::Input::tapKey(engine::keyFromName(l.args[0])); }}},
        {"answer",
         {1, 1,
          [](const std::vector<std::string>& a) {
              return a[0] == "yes" || a[0] == "no" ? std::string() : "answer takes yes or no, got '" + a[0] + "'";
          },
          [](ScriptPlayer& p, const Line& l) {
              if (!answerSdkDialog(l.args[0] == "yes"))
                  p.output("script line " + std::to_string(l.lineNo) + ": answer: no SDK dialog is up\n");
          }}},
        {"dump-ui", {0, 0, nullptr, [](ScriptPlayer& p, const Line&) { p.output(ui::dumpTree()); }}},
        {"dump",
         {0, 0, nullptr,
          [](ScriptPlayer& p, const Line&) {
              if (engine::Host* host = engine::Host::current()) p.output(engine::dumpWorld(*host));
          }}},
    };
    return table;
}

bool ScriptPlayer::answerSdkDialog(bool yes) {
    bool answered = false;
    for (const auto& canvas : MavUiManager::canvasObjectList()) {
        engine::GameObject* c = canvas.get();
        if (!c || !c->activeSelf()) continue;
        if (engine::GameObject* b = c->findInDescendants(yes ? "MavDialogYes" : "MavDialogNo"))
            if (auto* button = b->getComponent<engine::Button>()) {
                button->click();
                answered = true;
            }
    }
    return answered;
}

std::string ScriptPlayer::parseNumber(const std::string& text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text.c_str(), &end);
    // A bare "start+" gives an empty text here. strtod reads that as 0 with nothing left over, so
    // it needs its own test.
    if (text.empty() || !end || *end != '\0' || !std::isfinite(*out)) return "'" + text + "' is not a time";
    if (*out < 0) return "a time is 0 or more";
    return "";
}

bool ScriptPlayer::load(const std::string& file, std::string* error) {
    auto text = engine::Files::readText(file);
    if (!text) {
        if (error) *error = file + ": cannot read the script";
        return false;
    }
    return parse(*text, file, error);
}

// Replaces any script loaded before. A failure also empties the lines, so a half-read script is
// never played.
bool ScriptPlayer::parse(const std::string& text, const std::string& fileName, std::string* error) {
    lines_.clear();
    next_ = 0;
    std::stringstream in(text);
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        lines_.clear();
        return false;
    };
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        // The cut is made at the first '#' wherever it stands, so an argument can't contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::stringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        Line line;
        line.lineNo = lineNo;
        static constexpr std::string_view kStart = "start+";
        line.atStart = w[0].rfind(kStart, 0) == 0;
        if (std::string why = parseNumber(line.atStart ? w[0].substr(kStart.size()) : w[0], &line.t); !why.empty())
            return fail(why);
        // playStartLines stops at the first line without the prefix, so a "start+" line after it
        // would be played by the wrong clock.
        if (line.atStart && !lines_.empty() && !lines_.back().atStart)
            return fail("\"start+\" lines come before the others");
        if (w.size() < 2) return fail("an action is missing");
        line.action = w[1];
        line.args.assign(w.begin() + 2, w.end());
        auto it = actions().find(line.action);
        if (it == actions().end()) return fail("unknown action '" + line.action + "'");
        const Action& a = it->second;
        if (line.args.size() < a.minArgs || line.args.size() > a.maxArgs)
            return fail(line.action + " takes " + std::to_string(a.minArgs) +
                        (a.maxArgs != a.minArgs ? " to " + std::to_string(a.maxArgs) : std::string()) + " argument(s)");
        // The count was checked just above, so a check may index its arguments up to the row's
        // minimum.
        if (a.check)
            if (std::string why = a.check(line.args); !why.empty()) return fail(why);
        // Times are compared only within one clock: "start+8" followed by "0" is in order. Equal
        // times are allowed and play in file order.
        if (!lines_.empty() && lines_.back().atStart == line.atStart && line.t < lines_.back().t)
            return fail("lines must be in time order");
        lines_.push_back(std::move(line));
    }
    return true;
}

void ScriptPlayer::pressStick() {
    CustomJoyStick* s = stick();
    if (!s || held_) return;
    lastScreen_ = stickScreen(s, {0, 0});
    engine::Input::pointerDown(lastScreen_);
    held_ = true;
}

// Screen y grows downwards, hence the minus: angle 0 gives the offset (0, -150) and 90 gives (150,
// 0). Repeated calls only move the finger, since pressStick does nothing while it is down.
void ScriptPlayer::holdStick(float angle) {
    CustomJoyStick* s = stick();
    if (!s) return;
    pressStick();
    const float rad = angle * engine::kDeg2Rad;
    lastScreen_ = stickScreen(s, {std::sin(rad) * kStickReach, -std::cos(rad) * kStickReach});
    engine::Input::pointerMove(lastScreen_);
}

// Lifts at the last point sent instead of asking the stick, so it also works once the HUD panel
// has gone.
void ScriptPlayer::releaseStick() {
    if (!held_) return;
    engine::Input::pointerUp(lastScreen_);
    held_ = false;
}

// Needs walkTarget to be set. Without a stage or main ant it returns with the target kept, so the
// walk is tried again next frame.
void ScriptPlayer::steerWalk() {
    stageBase* stage = mgrGame::currStageBase.get();
    playerScript* ant = stage ? stage->mainRoleScript.get() : nullptr;
    if (!ant) return;
    const engine::Vector3 p = ant->transform().position();
    // The target's y holds the map's z. With dx = 3, dz = 0 and a map rotation of 45, the heading
    // is 90 and the stick angle 45.
    const float dx = walkTarget->x - p.x, dz = walkTarget->y - p.z;
    if (dx * dx + dz * dz <= kWalkArrive * kWalkArrive) {
        walkTarget.reset();
        releaseStick();
        return;
    }
    // The stick's angle turns the map's forward (+z) by the map's rotation.
    const float angle = std::atan2(dx, dz) * engine::kRad2Deg - static_cast<float>(stage->MAP_ROT_VALUE2);
    holdStick(angle);
}

// Both step functions come through here before running any action, so output is always callable by
// then.
void ScriptPlayer::playStartLines(double upTo) {
    if (!output) output = [](const std::string& s) { std::fputs(s.c_str(), stdout); };
    while (next_ < lines_.size() && lines_[next_].atStart && lines_[next_].t <= upTo) {
        // The reference points into lines_, so an action must not load another script while it
        // runs.
        const Line& line = lines_[next_++];
        actions().at(line.action).run(*this, line);
    }
}

void ScriptPlayer::stepStart(double t) {
    // Set before the lines play, because touch and drag work out their end from it.
    now = t;
    playStartLines(t);
}

void ScriptPlayer::step(double t) {
    // "start+" lines the map ready overtook play first.
    playStartLines(std::numeric_limits<double>::infinity());
    now = t;
    const bool nextDue = next_ < lines_.size() && lines_[next_].t <= t;
    // A drag ends at its time or when another line falls due, whichever is first, and before that
    // line runs, so a following drag starts with a fresh press. A walk keeps dragEnd at -1 and is
    // not lifted here.
    if (held_ && dragEnd >= 0 && (t >= dragEnd || nextDue)) {
        dragEnd = -1;
        releaseStick();
    }
    // Whatever the next line does, even a dump, it ends the walk.
    if (walkTarget && nextDue) {
        walkTarget.reset();
        releaseStick();
    }
    // After a slow frame several lines can be due together: with times 1.0 and 1.2, a step at 1.3
    // plays both.
    while (next_ < lines_.size() && lines_[next_].t <= t) {
        const Line& line = lines_[next_++];
        actions().at(line.action).run(*this, line);
    }
    // Comes last so that a walk begun in this step already moves the stick in this frame.
    if (walkTarget) steerWalk();
}
