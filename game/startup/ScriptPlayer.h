#pragma once
// Plays an input script on the running game, so the runner and tests/e2e play the same
// files. A line per action, "<t> <action> [args]", t in seconds of frame time after the
// map is ready, lines in time order; "#" starts a comment. A time "start+<t>" plays its
// line t seconds of frame time after the run's start, before the map is ready (the
// loading panel, a prompt at start); such lines come before the others. Actions:
//   touch                  taps the HUD stick (the player's first touch)
//   drag <angle> <seconds> holds the HUD stick at full offset (0 up, 90 right)
//   walk <x> <z>           steers the main ant until it is within 0.2 of (x, z) or the
//                          next line starts
//   release                lifts the finger
//   tap <PANEL/NODE...>    taps a node, by path from the open panel named by its item
//   answer <yes|no>        taps the yes or no button of the SDK's own dialogs that are up
//                          (while one shows the game's UI takes no touches)
//   key <name>             taps a key ("Escape", "P", ...)
//   dump-ui                prints the UI tree
//   dump                   prints the world dump
// Actions live in one table (actions()): a new one is a row with its argument check and
// its run.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

class ScriptPlayer {
public:
    struct Line {
        double t = 0;
        bool atStart = false;  // t counts from the run's start, not from the map ready
        std::string action;
        std::vector<std::string> args;
        int lineNo = 0;
    };
    struct Action {
        size_t minArgs = 0, maxArgs = 0;
        // The reason a line's arguments are refused, "" when they are fine.
        std::function<std::string(const std::vector<std::string>&)> check;
        std::function<void(ScriptPlayer&, const Line&)> run;
    };
    static std::map<std::string, Action>& actions();

    // Reads and checks a script; false with "FILE:LINE: reason".
    bool load(const std::string& file, std::string* error);
    bool parse(const std::string& text, const std::string& fileName, std::string* error);

    // Plays the lines due at t (seconds of frame time after the map is ready) and steers
    // a running walk or drag; call once before each frame.
    void step(double t);
    // Plays the "start+" lines due at t (seconds of frame time after the run's start);
    // call once before each frame until the map is ready.
    void stepStart(double t);
    bool finished() const { return next_ >= lines_.size() && !held_; }
    // Time of the last line after the map ready (0 without one).
    double lastTime() const { return lines_.empty() || lines_.back().atStart ? 0 : lines_.back().t; }
    const std::vector<Line>& lines() const { return lines_; }

    // Where "dump" (and anything else the actions print) goes; stdout by default.
    std::function<void(const std::string&)> output;

    // ---- helpers the actions use ----
    // Clicks the yes or no button of every SDK dialog that is up; false when none is.
    static bool answerSdkDialog(bool yes);
    // Puts the finger on the HUD stick's centre (no-op while down).
    void pressStick();
    // Presses the stick and moves the finger to full offset at angle (degrees, 0 up, 90
    // right).
    void holdStick(float angle);
    void releaseStick();
    // The finger is down on the stick.
    bool stickHeld() const { return held_; }
    // Steering of the running walk, or the end time of the running drag.
    std::optional<engine::Vector2> walkTarget;
    double dragEnd = -1;
    double now = 0;

private:
    static std::string parseNumber(const std::string& text, double* out);
    void steerWalk();
    // Plays the "start+" lines due by upTo (seconds of frame time after the run's start).
    void playStartLines(double upTo);
    std::vector<Line> lines_;
    size_t next_ = 0;
    bool held_ = false;
    engine::Vector2 lastScreen_{0, 0};
};
