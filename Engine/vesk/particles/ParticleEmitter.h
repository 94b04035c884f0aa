// A particle emitter: a value object embedded in behaviours, loaded from a ".kvp" file, updated and drawn each
// frame. Fields are public because the game's level collisions read and write the tint, position and particles.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/particles/Particle.h"
#include "vesk/particles/ParticleProperty.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Orv
{
class ParticleEmitter
{
public:
    struct NameLess
    {
        bool operator()(const char* aLeft, const char* aRight) const { return std::strcmp(aLeft, aRight) < 0; }
    };

    // The largest pool a file may ask for: every particle and its sprite instance take about 300 bytes. A larger
    // "count" is reported and cut to this.
    static constexpr int MAX_PARTICLE_COUNT = 100000;

    // The placeholder: 100 dead particles and no properties; it never plays.
    ParticleEmitter();
    // Loads aPath relative to the game assets folder. A missing file is reported and then raises the JSON
    // library's parse error, as broken files do; wrong-typed values are skipped.
    explicit ParticleEmitter(std::string aPath);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = default;
    ParticleEmitter& operator=(const ParticleEmitter&) = default;
    ParticleEmitter(ParticleEmitter&&) noexcept = default;
    ParticleEmitter& operator=(ParticleEmitter&&) noexcept = default;

    // aName must outlive the emitter and its copies (the emitter's own names are literals).
    void RegisterProperty(const char* aName, ParticlePropertyType aType);

    static ParticleEasing ReadEasingProperty(const nlohmann::json& aDocument, const char* aName);
    static ParticleConstant ReadConstantProperty(const nlohmann::json& aDocument, const char* aName);
    static ParticleVector3 ReadVector3Property(const nlohmann::json& aDocument, const char* aName);
    static Color ReadColorProperty(const nlohmann::json& aDocument, const char* aName);

    static float SampleConstant(const ParticleConstant& aConstant);
    static Vector3<float> SampleVector3(const ParticleVector3& aVector);
    static float EvaluateEasing(const ParticleEasing& aEasing, float aT);

    // Starts from the beginning; the placeholder never plays.
    void Play();
    void SetPosition(const Vector3<float>& aPosition) { myPosition = aPosition; }
    void SetAlpha(float aAlpha) { myAlpha = aAlpha; }
    void Update(float aDeltaTime);
    // Revives the first dead particle of the pool, if there is one.
    void SpawnParticle();
    void Render(bool aUseParticleDepth, bool aDrawImmediately);

    // The property registered under aName; an unregistered name (the placeholder has none) is reported and reads
    // as a zero value of aType.
    const ParticleProperty& GetProperty(const char* aName, ParticlePropertyType aType) const;

    bool myLoop = false;
    float myParticleInterval = 0.0f;
    float myDuration = 1.0f;
    bool myBurst = true;
    float myLastSpawnTime = 0.0f;
    bool myPlaying = false;
    float myTime = 0.0f;
    std::string mySpritePath;
    SpriteSharedData mySpriteSharedData;
    std::vector<Particle> myParticles;
    std::vector<Sprite3DInstanceData> myInstances;
    bool myCollisions = false;
    Color myTint{1.0f, 1.0f, 1.0f, 1.0f};
    std::map<const char*, ParticleProperty, NameLess> myProperties;
    std::vector<const char*> myPropertyNames;
    Vector3<float> myPosition{0.0f, 0.0f, 0.0f};
    float myAlpha = 1.0f;

private:
    // SpawnParticle searching from aSearchFrom, which it moves past the particle it revives: every particle before
    // it is known to be alive, so reviving a whole pool takes one pass instead of one per particle.
    void SpawnParticle(size_t& aSearchFrom);

    void RegisterDefaultProperties();
    void FetchTexture();
};
} // namespace Orv
