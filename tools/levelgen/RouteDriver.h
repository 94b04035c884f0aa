// Plays the main level's planned route with the keys a player would press, one fixed-step frame at a time.
// The driver reads the route report the level generator writes (<build>/levelgen/MainGameRoute.report.json,
// ORV_LEVEL_REPORT in CMake) and, before each frame, turns what it sees of the player into the key presses and
// releases of that frame: stand still for the settle time, walk off the planned edge (or walk to a jump's spot,
// charge for the planned frames and release), hold the direction until the player stands again, and get through
// the story sequences (the unlock screens want a key once they have shown for a while, the gate sequence wants
// the player to wait for the gate, the credits trigger wants a walk left). Asked to, it skips the sword sequence
// with the presses a player would make (seven within half a second) instead of watching it.
//
// Use, in a loop over frames on a fixed clock of aFrameStep seconds:
//   LevelGen::RouteDriver driver(report, 1.0f / 64.0f);
//   while (!driver.Finished() && driver.Stalled().empty()) {
//       LevelGen::RouteView view = ...;          // the player after the previous frame
//       for (const LevelGen::RouteKeyEvent& key : driver.Frame(view)) { ...send it as a key message... }
//       ...run the frame...
//       if (driver.EndedMove() >= 0) { ...the move of that index came to rest: compare with the report... }
//   }
// The keys are abstract (RouteKey): the caller maps them to the game's (arrows, space, any other key).
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace LevelGen
{
enum class RouteKey
{
    Left,
    Right,
    Jump,
    Other // any key that is neither a move nor the jump: it dismisses an unlock screen
};

struct RouteKeyEvent
{
    RouteKey key = RouteKey::Other;
    bool down = true;
};

// What the driver needs to know of the player before each frame.
struct RouteView
{
    float x = 0.0f;
    float y = 0.0f;
    bool standing = false;     // its feet on a floor
    bool inSequence = false;   // a story sequence has the controls
    bool unlockScreen = false; // an unlock screen is up
    bool credits = false;      // the game has moved on to the credits scene
};

class RouteDriver
{
public:
    // Frames the player stands after each landing before the next move (the plan counts the same).
    static constexpr int SETTLE_FRAMES = 24;

    RouteDriver(const nlohmann::json& aReport, float aFrameStep, bool aSkipSword = false)
        : mySteps(aReport.at("steps")), myStep(aFrameStep), mySkipSword(aSkipSword)
    {
    }

    // The key presses and releases for the coming frame.
    std::vector<RouteKeyEvent> Frame(const RouteView& aView)
    {
        std::vector<RouteKeyEvent> keys;
        myEndedMove = -1;
        if (Finished() || !myStalled.empty())
        {
            return keys;
        }
        ++myPhaseFrames;
        const nlohmann::json& step = mySteps[myMove];
        const int direction = step.at("direction").get<int>();
        const RouteKey key = direction < 0 ? RouteKey::Left : RouteKey::Right;
        const std::string event = step.at("event").get<std::string>();
        const auto wait = [&](bool aDone, Phase aNext, float aSeconds, const char* aWhat) {
            if (aDone)
            {
                Enter(aNext);
            }
            else if (myPhaseFrames > Frames(aSeconds))
            {
                myStalled = step.at("label").get<std::string>() + ": " + aWhat;
            }
        };
        switch (myPhase)
        {
        case Phase::Settle:
            if (myPhaseFrames >= SETTLE_FRAMES)
            {
                const float spot = step.at("walkTo").get<float>();
                if (step.at("jump").get<bool>() && std::fabs(spot - aView.x) > SPOT_REACH)
                {
                    myToward = spot < aView.x ? RouteKey::Left : RouteKey::Right;
                    keys.push_back({myToward, true});
                    Enter(Phase::WalkToSpot);
                }
                else if (step.at("jump").get<bool>())
                {
                    keys.push_back({RouteKey::Jump, true});
                    if (direction != 0)
                    {
                        keys.push_back({key, true});
                    }
                    Enter(Phase::Charge);
                }
                else
                {
                    keys.push_back({key, true});
                    Enter(event.empty() ? Phase::LeaveFloor : Phase::WaitSequence);
                }
            }
            break;
        case Phase::WalkToSpot:
            if (std::fabs(step.at("walkTo").get<float>() - aView.x) <= SPOT_REACH)
            {
                keys.push_back({myToward, false});
                Enter(Phase::Settle);
                myPhaseFrames = 0;
            }
            else if (myPhaseFrames > Frames(10.0f))
            {
                myStalled = step.at("label").get<std::string>() + ": cannot walk to its jump spot";
            }
            break;
        case Phase::Charge:
            if (myPhaseFrames >= step.at("chargeFrames").get<int>())
            {
                keys.push_back({RouteKey::Jump, false});
                Enter(event.empty() ? Phase::LeaveFloor : Phase::WaitSequence);
            }
            break;
        case Phase::LeaveFloor:
            wait(!aView.standing, Phase::Land, 30.0f, "never leaves the floor");
            break;
        case Phase::Land:
            if (aView.standing)
            {
                keys.push_back({key, false});
                EndMove();
            }
            else if (myPhaseFrames > Frames(30.0f))
            {
                myStalled = step.at("label").get<std::string>() + ": never lands";
            }
            break;
        case Phase::WaitSequence:
            if (event == "credits")
            {
                if (aView.credits)
                {
                    keys.push_back({key, false});
                    EndMove();
                }
                else if (myPhaseFrames > Frames(30.0f))
                {
                    myStalled = step.at("label").get<std::string>() + ": never reaches the credits trigger";
                }
                break;
            }
            if (aView.inSequence)
            {
                keys.push_back({key, false});
            }
            wait(aView.inSequence, event == "knight" ? Phase::WalkToGate : Phase::WaitUnlockScreen, 30.0f,
                 "never starts its story sequence");
            break;
        case Phase::WaitUnlockScreen:
            if (mySkipSword && event == "sword")
            {
                // A key down every other frame until the skip hands the screen back, then up again.
                keys.push_back({RouteKey::Other, !aView.unlockScreen && myPhaseFrames % 2 == 1});
            }
            wait(aView.unlockScreen, Phase::ReadUnlockScreen, 60.0f, "its unlock screen never comes");
            break;
        case Phase::ReadUnlockScreen:
            // The screen ignores keys for its first second.
            if (myPhaseFrames >= Frames(UNLOCK_SCREEN_READ))
            {
                keys.push_back({RouteKey::Other, true});
                Enter(Phase::DismissUnlockScreen);
            }
            break;
        case Phase::DismissUnlockScreen:
            if (myPhaseFrames == 1)
            {
                keys.push_back({RouteKey::Other, false});
            }
            wait(!aView.unlockScreen && !aView.inSequence && aView.standing, Phase::Settle, 30.0f,
                 "its sequence does not end after the unlock screen");
            if (myPhase == Phase::Settle)
            {
                EndMove();
            }
            break;
        case Phase::WalkToGate:
            // The gate slides down and the knight behind it walks out while the player waits at its spot.
            wait(aView.x >= step.at("end")[0].get<float>(), Phase::WaitForGate, 30.0f, "never walks to the gate");
            break;
        case Phase::WaitForGate:
            if (myPhaseFrames >= Frames(GATE_WAIT))
            {
                EndMove();
            }
            break;
        }
        return keys;
    }

    bool Finished() const { return myMove >= mySteps.size(); }
    // The index of the move under way (the number of moves done).
    size_t Move() const { return myMove; }
    // The index of the move that came to rest in the last call of Frame, or -1.
    int EndedMove() const { return myEndedMove; }
    // Why the route cannot go on (a phase waited too long), or empty.
    const std::string& Stalled() const { return myStalled; }

private:
    enum class Phase
    {
        Settle,
        WalkToSpot,
        Charge,
        LeaveFloor,
        Land,
        WaitSequence,
        WaitUnlockScreen,
        ReadUnlockScreen,
        DismissUnlockScreen,
        WalkToGate,
        WaitForGate
    };
    // A jump's walk to its spot stops this close to it.
    static constexpr float SPOT_REACH = 3.0f;
    static constexpr float UNLOCK_SCREEN_READ = 1.25f;
    static constexpr float GATE_WAIT = 23.0f;

    int Frames(float aSeconds) const { return static_cast<int>(std::ceil(aSeconds / myStep)); }
    void Enter(Phase aPhase)
    {
        myPhase = aPhase;
        myPhaseFrames = 0;
    }
    void EndMove()
    {
        myEndedMove = static_cast<int>(myMove);
        ++myMove;
        Enter(Phase::Settle);
    }

    nlohmann::json mySteps;
    float myStep = 1.0f / 64.0f;
    bool mySkipSword = false;
    size_t myMove = 0;
    Phase myPhase = Phase::Settle;
    int myPhaseFrames = 0;
    int myEndedMove = -1;
    RouteKey myToward = RouteKey::Left;
    std::string myStalled;
};
} // namespace LevelGen
