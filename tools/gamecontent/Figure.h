// The character rig: a pose (joint angles and offsets) turned into joint positions in a sheet cell, and the body
// parts every character is painted from (legs, torso, arms, head, hair, dress, armour).
#pragma once

#include "Raster.h"

namespace GameArt
{
// Angles in degrees. Limb angles are measured from straight down, positive toward the facing side (-x: the
// characters face left); a knee or elbow bend turns the lower limb further from its upper limb.
struct Pose
{
    float rootX = 0.0f;  // sideways shift of the whole body, rig pixels (positive toward +x)
    float rootY = 0.0f;  // lift of the whole body above the ground (jumps)
    float crouch = 0.0f; // how far the hips sink; the legs bend to keep the feet down
    float torso = 0.0f;  // forward lean of the upper body
    float head = 0.0f;   // nod: positive looks down, negative looks up
    float nearThigh = 0.0f;
    float nearKnee = 0.0f;
    float farThigh = 0.0f;
    float farKnee = 0.0f;
    float nearArm = 8.0f;
    float nearElbow = 10.0f;
    float farArm = -6.0f;
    float farElbow = 10.0f;
    float hem = 0.0f;        // sway of skirts and robes, pixels toward +x
    float hairLift = 0.0f;   // 0 hangs, 1 streams upward (falling)
    float rotation = 0.0f;   // the whole figure turned about its feet (falls, death)
    float squash = 1.0f;     // vertical scale about the feet (landings, bumps)
    float alpha = 1.0f;      // fading (the last death frames)
    int eyes = 0;            // EYES_*
    int mouth = 0;           // MOUTH_*
    bool feetPlanted = true; // with crouch, legs bend so the feet stay on the ground
};

inline constexpr int EYES_OPEN = 0;
inline constexpr int EYES_CLOSED = 1;
inline constexpr int EYES_WIDE = 2;
inline constexpr int EYES_DEAD = 3;
inline constexpr int EYES_UP = 4;
inline constexpr int EYES_HAPPY = 5;
inline constexpr int MOUTH_NONE = 0;
inline constexpr int MOUTH_OPEN = 1;
inline constexpr int MOUTH_SMILE = 2;
inline constexpr int MOUTH_FROWN = 3;
inline constexpr int MOUTH_SHOUT = 4;

// Joint positions of one pose in image pixels.
struct Joints
{
    Vec2 ground; // the point between the feet on the ground line
    Vec2 hip;
    Vec2 waist;
    Vec2 neck;
    Vec2 head;
    Vec2 nearShoulder, farShoulder;
    Vec2 nearElbow, farElbow;
    Vec2 nearHand, farHand;
    Vec2 nearKnee, farKnee;
    Vec2 nearAnkle, farAnkle;
    Vec2 nearToe, farToe;
    float scale = 1.0f;
    float headRadius = 10.5f;
};

// Body proportions in rig pixels (a 128-pixel cell at 2 world units per pixel).
struct Build
{
    float height = 1.0f; // overall scale on top of the cell scale
    float thigh = 17.0f;
    float shin = 16.0f;
    float ankle = 3.0f;
    float torso = 25.0f;
    float neck = 12.0f;
    float upperArm = 12.0f;
    float forearm = 11.0f;
    float headRadius = 12.0f;
    float shoulderWidth = 2.5f;
};

class Figure
{
public:
    // aGround: the ground point in image pixels; aScale: image pixels per rig pixel.
    Figure(Painter& aPainter, Vec2 aGround, float aScale, const Pose& aPose, const Build& aBuild = {});

    const Joints& J() const { return myJoints; }
    const Pose& GetPose() const { return myPose; }
    float S(float aRigPixels) const { return aRigPixels * myJoints.scale; }
    // A point given in rig pixels relative to a joint (x toward +x, y upward), turned with the figure.
    Vec2 At(Vec2 aJoint, float aX, float aY) const;
    Paint P(const Ramp& aRamp) const;

    // Body parts; ramps choose the materials.
    void Leg(bool aNear, const Ramp& aThigh, const Ramp& aShin, float aThickness = 3.0f);
    void Foot(bool aNear, const Ramp& aRamp, float aSize = 1.0f);
    void Boot(bool aNear, const Ramp& aRamp, bool aSpiked);
    void Arm(bool aNear, const Ramp& aSleeve, const Ramp& aHand, float aThickness = 2.4f, bool aFullSleeve = false);
    void Torso(const Ramp& aRamp, float aWidth = 6.0f);
    // A skirt from the waist down to aLength rig pixels above the ground (0 reaches the feet).
    void Skirt(const Ramp& aRamp, float aLength, float aFlare, bool aRagged);
    void Head(const Ramp& aSkin);
    void Face(const Ramp& aSkin, bool aBlush = true);
    void Belt(const Ramp& aRamp);

    Painter& GetPainter() { return myPainter; }

private:
    Vec2 Turn(Vec2 aPoint) const;

    Painter& myPainter;
    Pose myPose;
    Build myBuild;
    Joints myJoints;
};
} // namespace GameArt
