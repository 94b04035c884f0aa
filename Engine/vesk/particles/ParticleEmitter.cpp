// Loading, simulation and drawing of particle emitters.
#include "vesk/particles/ParticleEmitter.h"

#include "vesk/Math/Quaternion.h"
#include "vesk/core/Assert.h"
#include "vesk/core/JsonNumber.h"
#include "vesk/core/TextFile.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/particles/CrtRand.h"
#include "vesk/settings/Settings.h"

#include "WinFS/AssetPath.h"

#include <climits>
#include <cmath>
#include <filesystem>

namespace Orv
{
namespace
{
// Loads an emitter from a JSON file, simulates a fixed pool of particles and turns the live ones
// into sprite instances. The names below are both the JSON keys and the keys of the property map:
// the constructor registers them with a type, then fills each from the document. After Play,
// Update ages and moves the particles and then spawns new ones, and Render packs the live ones
// into the instance array. Random values come from Crt::Rand, so the order of sampling calls
// decides what a seeded run produces.
const char* const LIFETIME = "Lifetime";
const char* const SPAWN_AREA = "Spawn Area";
const char* const START_SPEED = "Start speed";
const char* const START_ROTATION = "Start Rotation";
const char* const START_SCALE = "Start Scale";
const char* const POSITION_NOISE = "Position Noise";
const char* const SCALE = "Scale";
const char* const SPEED_EASING = "Speed easing";
const char* const GRAVITY = "Gravity";
const char* const COLOR = "Color";
const char* const ALPHA_OVER_TIME = "Alpha Over Time";
const char* const TINT_STRENGTH = "Tint Strength";

const char* const PLACEHOLDER_SPRITE = "textures/Sprites/T_wrongname.dds";
constexpr size_t PLACEHOLDER_COUNT = 100;

// Both ends are included: a draw of 0 gives 0 and a draw of 32767 gives exactly 1.
float RandomFraction()
{
    return static_cast<float>(Crt::Rand()) / static_cast<float>(Crt::CRT_RAND_MAX);
}

// JSON numbers only; booleans, which the JSON library would also convert, are skipped.
void ReadNumber(const nlohmann::json& aObject, const char* aKey, float& aOut)
{
    // A missing key or a value of another type leaves aOut as it was, so callers set the default
    // beforehand.
    const auto it = aObject.find(aKey);
    if (it != aObject.end() && it->is_number())
    {
        aOut = JsonNumber::Float(*it);
    }
}

void ReadBool(const nlohmann::json& aObject, const char* aKey, bool& aOut)
{
    const auto it = aObject.find(aKey);
    if (it != aObject.end() && it->is_boolean())
    {
        aOut = it->get<bool>();
    }
}

// A number read as int with its fraction truncated; out-of-range values are clamped first, as the cast of an
// out-of-range double is undefined.
int ToClampedInt(const nlohmann::json& aNumber, double aLow, double aHigh)
{
    // With limits 0 and INT_MAX, 2.9 becomes 2, -3 becomes 0 and 1e12 becomes INT_MAX.
    double value = aNumber.get<double>();
    value = value < aLow ? aLow : (value > aHigh ? aHigh : value);
    return static_cast<int>(value);
}

// Anything but an object, such as a bare number, gives a default constant. Keys missing from an
// object keep their defaults one by one.
ParticleConstant ReadConstant(const nlohmann::json& aObject)
{
    ParticleConstant constant;
    if (aObject.is_object())
    {
        ReadBool(aObject, "is-random", constant.myIsRandom);
        ReadNumber(aObject, "min", constant.myMin);
        ReadNumber(aObject, "max", constant.myMax);
    }
    return constant;
}

// Null when the document is not an object, the name is missing or its value is not an object.
// Otherwise the result points into aDocument and is valid only as long as that is.
const nlohmann::json* FindObject(const nlohmann::json& aDocument, const char* aName)
{
    if (!aDocument.is_object())
    {
        return nullptr;
    }
    const auto it = aDocument.find(aName);
    return it != aDocument.end() && it->is_object() ? &*it : nullptr;
}

float Lerp(float aA, float aB, float aW)
{
    return aA + aW * (aB - aA);
}
} // namespace

// Makes a placeholder with a sprite and a pool but no registered properties, which is what Play
// checks for.
ParticleEmitter::ParticleEmitter()
{
    mySpritePath = PLACEHOLDER_SPRITE;
    FetchTexture();
    myParticles.resize(PLACEHOLDER_COUNT);
    myInstances.resize(PLACEHOLDER_COUNT);
}

ParticleEmitter::ParticleEmitter(std::string aPath)
{
    // Has to come before the property loop below, which reads only names that are already in the
    // map.
    RegisterDefaultProperties();

    // An absolute aPath replaces the folder, as the filesystem library's append does.
    const std::filesystem::path path =
        WinFS::ResolveOnDisk(std::filesystem::path(GetGameAssetsPath()) / WinFS::ToGenericPath(aPath));
    // The throwing form on purpose: a filesystem failure other than a missing file raises its own error.
    ORV_ASSERT(std::filesystem::exists(path));
    // A missing file or a folder leaves the text empty, which the parser reports as a parse error.
    std::string text;
    TextFile::ReadTextFile(path, text);
    const nlohmann::json document = nlohmann::json::parse(text);

    // Valid JSON that is not an object, such as an array, skips this block; the property loop then
    // finds nothing and every property gets its default value.
    if (document.is_object())
    {
        if (const auto it = document.find("sprite-path"); it != document.end() && it->is_string())
        {
            mySpritePath = it->get<std::string>();
        }
        ReadBool(document, "loop", myLoop);
        // Only numbers written with a fraction or exponent: "duration": 2 keeps the default.
        if (const auto it = document.find("duration"); it != document.end() && it->is_number_float())
        {
            myDuration = JsonNumber::Float(*it);
        }
        if (const auto it = document.find("particle-interval"); it != document.end() && it->is_number_float())
        {
            myParticleInterval = JsonNumber::Float(*it);
        }
        ReadBool(document, "burst", myBurst);
        if (const auto it = document.find("count"); it != document.end() && it->is_number())
        {
            int count = ToClampedInt(*it, 0.0, static_cast<double>(INT_MAX));
            // An oversized count is reported and then cut to the maximum, so loading goes on with
            // a full-sized pool.
            if (!ORV_ASSERT(count <= MAX_PARTICLE_COUNT && "Particle count over the maximum"))
            {
                count = MAX_PARTICLE_COUNT;
            }
            // The two arrays must keep the same length: Render writes one instance per live
            // particle without a bounds check, and all particles may be alive.
            myParticles.resize(static_cast<size_t>(count));
            myInstances.resize(static_cast<size_t>(count));
        }
        ReadBool(document, "collisions", myCollisions);
    }

    for (auto& [name, property] : myProperties)
    {
        // The type comes from the registration, not from the document, so a property written in
        // another shape falls back to defaults instead of changing its kind.
        switch (property.GetType())
        {
        case ParticlePropertyType::Easing:
            property.GetEasing() = ReadEasingProperty(document, name);
            break;
        case ParticlePropertyType::Constant:
            property.GetConstant() = ReadConstantProperty(document, name);
            break;
        case ParticlePropertyType::Vector3:
            property.GetVector3() = ReadVector3Property(document, name);
            break;
        case ParticlePropertyType::Color:
            property.GetColor() = ReadColorProperty(document, name);
            break;
        }
    }

    // Must follow the reading of "sprite-path", since the texture is looked up by mySpritePath.
    FetchTexture();
    myPlaying = false;
    myTint = Color{1.0f, 1.0f, 1.0f, 1.0f};
    myAlpha = 1.0f;
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::RegisterDefaultProperties()
{
    // The type given here must be the one that SpawnParticle, Update and Render ask GetProperty
    // for, because they call the matching accessor on the result.
    RegisterProperty(LIFETIME, ParticlePropertyType::Constant);
    RegisterProperty(SPAWN_AREA, ParticlePropertyType::Vector3);
    RegisterProperty(START_SPEED, ParticlePropertyType::Vector3);
    RegisterProperty(START_ROTATION, ParticlePropertyType::Constant);
    RegisterProperty(START_SCALE, ParticlePropertyType::Vector3);
    RegisterProperty(POSITION_NOISE, ParticlePropertyType::Vector3);
    RegisterProperty(SCALE, ParticlePropertyType::Easing);
    RegisterProperty(SPEED_EASING, ParticlePropertyType::Easing);
    RegisterProperty(GRAVITY, ParticlePropertyType::Constant);
    RegisterProperty(COLOR, ParticlePropertyType::Color);
    RegisterProperty(ALPHA_OVER_TIME, ParticlePropertyType::Easing);
    RegisterProperty(TINT_STRENGTH, ParticlePropertyType::Constant);
}

// Without an engine (tools, tests of the simulation) the colour texture stays null.
void ParticleEmitter::FetchTexture()
{
    Engine* engine = Engine::GetInstance();
    if (engine != nullptr && engine->GetTextureManager() != nullptr)
    {
        mySpriteSharedData.myColorTexture =
            engine->GetTextureManager()->GetTexture(mySpritePath.c_str(), SrgbMode::ForceSrgb, false);
    }
}

void ParticleEmitter::RegisterProperty(const char* aName, ParticlePropertyType aType)
{
    // Registering a name again would replace its value but list the name twice, so
    // RegisterDefaultProperties names each property once.
    myProperties.insert_or_assign(aName, ParticleProperty(aType));
    myPropertyNames.push_back(aName);
}

ParticleEasing ParticleEmitter::ReadEasingProperty(const nlohmann::json& aDocument, const char* aName)
{
    ParticleEasing easing;
    if (const nlohmann::json* object = FindObject(aDocument, aName))
    {
        if (const auto it = object->find("function"); it != object->end() && it->is_number())
        {
            // Any int is accepted here; a number that matches no easing function is dealt with in
            // EvaluateEasing.
            easing.myFunction = ToClampedInt(*it, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        }
        ReadNumber(*object, "start", easing.myStart);
        ReadNumber(*object, "end", easing.myEnd);
    }
    return easing;
}

ParticleConstant ParticleEmitter::ReadConstantProperty(const nlohmann::json& aDocument, const char* aName)
{
    const nlohmann::json* object = FindObject(aDocument, aName);
    return object != nullptr ? ReadConstant(*object) : ParticleConstant{};
}

ParticleVector3 ParticleEmitter::ReadVector3Property(const nlohmann::json& aDocument, const char* aName)
{
    ParticleVector3 vector;
    if (const nlohmann::json* object = FindObject(aDocument, aName))
    {
        ReadBool(*object, "is-proportional", vector.myIsProportional);
        // An axis that is present but not an object is set to a default constant by ReadConstant;
        // a missing axis is left as constructed.
        const auto readAxis = [object](const char* aKey, ParticleConstant& aOut) {
            if (const auto it = object->find(aKey); it != object->end())
            {
                aOut = ReadConstant(*it);
            }
        };
        readAxis("x", vector.myX);
        readAxis("y", vector.myY);
        readAxis("z", vector.myZ);
    }
    return vector;
}

Color ParticleEmitter::ReadColorProperty(const nlohmann::json& aDocument, const char* aName)
{
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    if (const nlohmann::json* object = FindObject(aDocument, aName))
    {
        ReadNumber(*object, "r", color.r);
        ReadNumber(*object, "g", color.g);
        ReadNumber(*object, "b", color.b);
        ReadNumber(*object, "a", color.a);
    }
    return color;
}

// A fixed constant is its minimum and takes no random number, so switching "is-random" shifts all
// later draws of a seeded run. A random one with min 2 and max 4 gives 2 for a draw of 0 and 4 for
// a draw of 32767.
float ParticleEmitter::SampleConstant(const ParticleConstant& aConstant)
{
    if (aConstant.myIsRandom)
    {
        return aConstant.myMin + RandomFraction() * (aConstant.myMax - aConstant.myMin);
    }
    return aConstant.myMin;
}

Vector3<float> ParticleEmitter::SampleVector3(const ParticleVector3& aVector)
{
    if (aVector.myIsProportional)
    {
        // One sample serves all three axes, which keeps the proportions. Sampling each axis would
        // give different values for a random constant.
        const float s = SampleConstant(aVector.myX);
        return Vector3<float>{s, s, s};
    }
    // Separate statements keep the draw order x, y, z.
    const float x = SampleConstant(aVector.myX);
    const float y = SampleConstant(aVector.myY);
    const float z = SampleConstant(aVector.myZ);
    return Vector3<float>{x, y, z};
}

float ParticleEmitter::EvaluateEasing(const ParticleEasing& aEasing, float aT)
{
    const float d = aEasing.myEnd - aEasing.myStart;
    switch (static_cast<EasingFunction>(aEasing.myFunction))
    {
    case EasingFunction::Constant:
        return aEasing.myStart;
    case EasingFunction::Linear:
        return aEasing.myStart + d * aT;
    case EasingFunction::Quartic:
        // Stays near the start for long: from 0 to 10, half the lifetime gives 10 * 0.0625 =
        // 0.625.
        return aEasing.myStart + d * powf(aT, 4.0f);
    case EasingFunction::Gaussian: {
        // A bell curve that peaks at half the lifetime, where x is 0 and the result is the end
        // value. At either end x is 2.5 in size and the factor about 0.002, so the value begins
        // and finishes close to the start value. From 0 to 10, aT = 0.25 gives about 2.1.
        const float x = 5.0f * (aT - 0.5f);
        return aEasing.myStart + d * powf(2.7182817f, -(x * x));
    }
    }
    // Reached when the number from the file matches no case; after the report the easing acts as a
    // constant.
    ORV_ASSERT(!"Failed to evaluate requested easing function");
    return aEasing.myStart;
}

const ParticleProperty& ParticleEmitter::GetProperty(const char* aName, ParticlePropertyType aType) const
{
    const auto it = myProperties.find(aName);
    if (!ORV_ASSERT(it != myProperties.end() && "Particle property not registered"))
    {
        // A zero value of the kind asked for, so reading it gives 0, false or black.
        static const ParticleProperty ZEROES[4] = {
            ParticleProperty(ParticlePropertyType::Easing), ParticleProperty(ParticlePropertyType::Constant),
            ParticleProperty(ParticlePropertyType::Vector3), ParticleProperty(ParticlePropertyType::Color)};
        // The index relies on the enum counting from 1 in the order of the array above. The array
        // is static, so the returned reference stays valid after the call.
        return ZEROES[static_cast<int>(aType) - 1];
    }
    return it->second;
}

void ParticleEmitter::Play()
{
    // The placeholder has no properties to spawn from: it stays quiet instead of reporting every property.
    if (myProperties.empty())
    {
        return;
    }
    myPlaying = true;
    myTime = 0.0f;
}

void ParticleEmitter::SpawnParticle()
{
    // A single spawn looks through the pool from its first slot.
    size_t searchFrom = 0;
    SpawnParticle(searchFrom);
}

// Takes the first dead slot at or after aSearchFrom and leaves aSearchFrom just past it. A caller
// that spawns many passes the same variable again, so filling the pool walks it once instead of
// starting over for each particle. With no slot left, aSearchFrom equals the pool size and nothing
// is spawned.
void ParticleEmitter::SpawnParticle(size_t& aSearchFrom)
{
    // Sampled before the search, so a random area uses up its draws even when the pool is full.
    // Moving this line would change seeded runs.
    const Vector3<float> area = SampleVector3(GetProperty(SPAWN_AREA, ParticlePropertyType::Vector3).GetVector3());

    while (aSearchFrom < myParticles.size() && myParticles[aSearchFrom].myIsAlive)
    {
        ++aSearchFrom;
    }
    if (aSearchFrom == myParticles.size())
    {
        return;
    }
    Particle* particle = &myParticles[aSearchFrom++];

    *particle = Particle();
    // The whole slot was reset above, including myHasDrawnTransform, so a reused slot does not
    // take over the dead particle's transform.
    particle->myIsAlive = true;
    particle->myVelocity = SampleVector3(GetProperty(START_SPEED, ParticlePropertyType::Vector3).GetVector3());
    particle->myStartScale = SampleVector3(GetProperty(START_SCALE, ParticlePropertyType::Vector3).GetVector3());
    particle->myRotation = SampleConstant(GetProperty(START_ROTATION, ParticlePropertyType::Constant).GetConstant());
    // Centred on the emitter: with area.x = 10 the fractions 0 and 1 give -5 and 5. The z position
    // stays 0.
    particle->myPosition.x = -area.x / 2.0f + RandomFraction() * area.x;
    particle->myPosition.y = -area.y / 2.0f + RandomFraction() * area.y;
    particle->myLifetime = SampleConstant(GetProperty(LIFETIME, ParticlePropertyType::Constant).GetConstant());
    // Negated so that a positive gravity in the file accelerates towards negative y.
    particle->myAcceleration.y = -SampleConstant(GetProperty(GRAVITY, ParticlePropertyType::Constant).GetConstant());
}

void ParticleEmitter::Update(float aDeltaTime)
{
    if (!myPlaying)
    {
        return;
    }
    myTime += aDeltaTime;
    Engine* engine = Engine::GetInstance();
    // With no engine the total time is 0 and the noise below varies with the particle's age alone.
    const double totalTime = engine != nullptr ? static_cast<double>(engine->GetTotalTime()) : 0.0;

    const ParticleEasing& speedEasing = GetProperty(SPEED_EASING, ParticlePropertyType::Easing).GetEasing();
    const ParticleEasing& alphaEasing = GetProperty(ALPHA_OVER_TIME, ParticlePropertyType::Easing).GetEasing();
    const ParticleEasing& scaleEasing = GetProperty(SCALE, ParticlePropertyType::Easing).GetEasing();
    const ParticleVector3& noiseAmplitude = GetProperty(POSITION_NOISE, ParticlePropertyType::Vector3).GetVector3();

    // Counts the slots that were already dead when this update began; the end-of-run and burst
    // checks below depend on it.
    size_t deadCount = 0;
    for (Particle& particle : myParticles)
    {
        if (!particle.myIsAlive)
        {
            ++deadCount;
            continue;
        }
        particle.myAge += aDeltaTime;
        // A particle whose age equals its lifetime still gets this update, with t = 1.
        if (particle.myAge > particle.myLifetime)
        {
            // Not counted as dead in this update.
            particle.myIsAlive = false;
            particle.myAge = 0.0f;
            continue;
        }
        // A lifetime of 0 would give 0 / 0 here on an update with no elapsed time.
        const float t = particle.myLifetime > 0.0f ? particle.myAge / particle.myLifetime : 0.0f;

        // Once per update, independent of the frame time.
        particle.myVelocity.x += t * particle.myAcceleration.x;
        particle.myVelocity.y += t * particle.myAcceleration.y;
        particle.myVelocity.z += t * particle.myAcceleration.z;

        // Scales the step taken below and is not stored in myVelocity, so the easing does not
        // build up from update to update.
        const float g = EvaluateEasing(speedEasing, t);
        particle.myAlpha = EvaluateEasing(alphaEasing, t);
        // Sampled for each live particle in each update, so a random amplitude draws numbers all
        // the time the emitter runs.
        const Vector3<float> amp = SampleVector3(noiseAmplitude);
        const double age = static_cast<double>(particle.myAge);
        const float nx = static_cast<float>(particle.myNoise.Noise(totalTime, totalTime, age));
        // The offset reads another part of the noise, so that y does not simply repeat the
        // movement of x.
        const float ny = static_cast<float>(particle.myNoise.Noise(totalTime + 1000.0, totalTime + 1000.0, age));

        // A noise value of 0.5 adds nothing, while 0 and 1 give the full amplitude in opposite
        // directions. A velocity of 2 with g = 1 and a step of 0.01 seconds adds 2 * 0.01 * 100 =
        // 2 units.
        particle.myPosition.x +=
            (2.0f * nx - 1.0f) * amp.x * aDeltaTime + g * particle.myVelocity.x * aDeltaTime * 100.0f;
        particle.myPosition.y +=
            (2.0f * ny - 1.0f) * amp.y * aDeltaTime + g * particle.myVelocity.y * aDeltaTime * 100.0f;
        // Depth follows the velocity alone, without noise.
        particle.myPosition.z += g * particle.myVelocity.z * aDeltaTime * 100.0f;
        particle.myScale = EvaluateEasing(scaleEasing, t);
    }

    const size_t count = myParticles.size();
    // Past its duration an emitter that does not loop spawns nothing more, but it keeps updating
    // until the remaining particles have died, and only then stops.
    if (myTime > myDuration && !myLoop)
    {
        if (deadCount < count)
        {
            return;
        }
        myPlaying = false;
        myTime = 0.0f;
        // Play resets myTime but not this value. Left as it was, it would hold back the first
        // timed spawn of the next run until myTime had passed it.
        myLastSpawnTime = 0.0f;
        for (Particle& particle : myParticles)
        {
            particle.myIsAlive = false;
            particle.myAge = 0.0f;
        }
        return;
    }
    // A burst waits until the whole pool was dead at the start of an update. If the last particle
    // dies in one update, deadCount is still count - 1 there, and the next burst comes in the
    // following update.
    if (myBurst && deadCount < count)
    {
        return;
    }
    if (myParticleInterval <= 0.0f)
    {
        // Without an interval every free slot is filled in this one update. Calls made once the
        // pool is full spawn nothing but still sample the spawn area.
        size_t searchFrom = 0;
        for (size_t i = 0; i < count; ++i)
        {
            SpawnParticle(searchFrom);
        }
    }
    else if (myTime > myLastSpawnTime + myParticleInterval)
    {
        SpawnParticle();
        // Set to the current time, not moved on by one interval, so a long frame is not made up
        // for. With an interval of 0.1, an update that reaches 0.25 spawns one particle and the
        // next is due after 0.35.
        myLastSpawnTime = myTime;
    }
}

void ParticleEmitter::Render(bool aUseParticleDepth, bool aDrawImmediately)
{
    if (!myPlaying)
    {
        return;
    }
    const Color& color = GetProperty(COLOR, ParticlePropertyType::Color).GetColor();
    const ParticleConstant& tintStrength = GetProperty(TINT_STRENGTH, ParticlePropertyType::Constant).GetConstant();

    size_t n = 0;
    for (Particle& particle : myParticles)
    {
        if (!particle.myIsAlive)
        {
            continue;
        }
        // The live particles are packed at the front, so entries from n on may hold data of
        // earlier draws and only the first n are handed to the drawer.
        Sprite3DInstanceData& instance = myInstances[n];
        instance.mySize = Vector2<float>{50.0f, 50.0f};
        // Half of the 50-unit size, scaled: at myScale 2 the sprite's origin moves 50 to the left
        // and 50 up.
        const float half = 25.0f * particle.myScale;
        const float x = myPosition.x + particle.myPosition.x - half;
        const float y = particle.myPosition.y + myPosition.y + half;
        // Without particle depth all sprites lie in the emitter's own z plane.
        const float z = aUseParticleDepth ? particle.myPosition.z + myPosition.z : myPosition.z;

        const Matrix4x4 rotation =
            Quaternion::FromEulerAngles(Vector3<float>{0.0f, 0.0f, particle.myRotation}).GetRotationMatrix();
        Matrix4x4 transform;
        // Each factor multiplies a whole row of the rotation, which scales along the sprite's own
        // axes before it is rotated. Row 4 then holds the translation.
        const float rowScale[3] = {particle.myScale * particle.myStartScale.x,
                                   particle.myScale * particle.myStartScale.y,
                                   particle.myScale * particle.myStartScale.z};
        for (int row = 1; row <= 3; ++row)
        {
            for (int column = 1; column <= 3; ++column)
            {
                transform(row, column) = rowScale[row - 1] * rotation(row, column);
            }
            transform(row, 4) = 0.0f;
        }
        transform(4, 1) = x;
        transform(4, 2) = y;
        transform(4, 3) = z;
        transform(4, 4) = 1.0f;

        // The old drawn transform has to be saved before the next line overwrites it. On a
        // particle's first draw both are the same, so it shows no movement. Each Render call moves
        // the pair on by one step.
        particle.myLastTransform = particle.myHasDrawnTransform ? particle.myDrawnTransform : transform;
        particle.myDrawnTransform = transform;
        particle.myHasDrawnTransform = true;
        instance.myTransform = transform;

        // A random tint strength is drawn anew for each particle at each draw, so the number of
        // Render calls also affects a seeded run.
        const float ts = SampleConstant(tintStrength);
        // Strength 0 gives a factor of 1 whatever the tint, and strength 1 gives the tint itself.
        // With strength 0.25 and a tint of 0, the factor is 0.75.
        instance.myColor = Color{Lerp(1.0f - ts, 1.0f, myTint.r) * color.r, Lerp(1.0f - ts, 1.0f, myTint.g) * color.g,
                                 Lerp(1.0f - ts, 1.0f, myTint.b) * color.b, myAlpha * particle.myAlpha};
        ++n;
    }

    // Without an engine (tests of the simulation) the instances are written and nothing is drawn.
    Engine* engine = Engine::GetInstance();
    SpriteDrawer* drawer = engine != nullptr && engine->GetGraphicsEngine() != nullptr
                               ? engine->GetGraphicsEngine()->FindSpriteDrawer()
                               : nullptr;
    if (drawer == nullptr)
    {
        return;
    }
    if (aDrawImmediately)
    {
        SpriteBatchScope batch;
        drawer->BeginBatch(batch, mySpriteSharedData);
        batch.Draw(myInstances.data(), n);
        return;
    }
    // Queued even when no particle is alive.
    drawer->my3DQueue.emplace_back(&mySpriteSharedData, myInstances.data(), n);
}
} // namespace Orv
