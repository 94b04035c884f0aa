// Colliders that behaviours own: axis-aligned boxes and spheres following a transform of their owner. Level
// geometry (layer 4) sits in a static list sorted by owner height, so queries only look at pieces near the asking
// point; every other collider sits in the dynamic list in construction order. First-hit and all-hits queries,
// and nearest-hit rays.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"

#include <vector>

class BehaviourBase;

// What a collider is: 0 player, 1 player during the boots event, 2 flying enemy, 3 projectile, 4 level geometry
// (the only static layer), 5 and 7 story triggers, 8 and 9 upgrades, 11 checkpoints, 12 spikes, 14 the second
// knight, 15 none (colliders that only ask, and placeholders).
using CollisionLayer = int;

inline constexpr CollisionLayer STATIC_COLLISION_LAYER = 4;
inline constexpr CollisionLayer NO_COLLISION_LAYER = 15;

struct CollisionResult
{
    // A unit vector's x and y for shape tests; the ray's own direction for ray tests.
    Orv::Vector2<float> direction{0.0f, 0.0f};
    Orv::Vector2<float> contact{0.0f, 0.0f};
    // The other collider's layer and owner, written for every collider examined: read them only on a hit.
    CollisionLayer layer = NO_COLLISION_LAYER;
    bool hit = false;
    BehaviourBase* owner = nullptr;
};

class BaseCollisions;

// Non-owning; main thread only. Never destroyed, so colliders that outlive static destruction can still leave.
extern std::vector<BaseCollisions*>& gDynamicColliders;
extern std::vector<BaseCollisions*>& gStaticColliders;

class BaseCollisions
{
public:
    virtual ~BaseCollisions();

    virtual bool CheckCollision(BaseCollisions* aOther, CollisionResult& aResult);
    virtual bool CheckCollision(BaseCollisions* aOther);
    // First hit: the static pieces near this collider (only when the list is empty or holds 4), then the
    // dynamic colliders on a listed layer (all when the list is empty).
    virtual bool CheckCollisionWithLayers(std::vector<int> aLayers, CollisionResult& aResult);
    virtual bool CheckCollisionWithLayers(std::vector<int> aLayers);
    virtual bool CheckCollisionWithLayer(int aLayer, CollisionResult& aResult);
    virtual bool CheckCollisionWithLayer(int aLayer);
    // All hits against the listed colliders, appended in list order.
    virtual bool CheckCollisions(std::vector<BaseCollisions*> aColliders, std::vector<CollisionResult>& aResults);
    virtual bool CheckCollisions(std::vector<BaseCollisions*> aColliders);
    // All hits among the dynamic colliders; static pieces are never reported here.
    virtual bool CheckCollisionsWithLayers(std::vector<int> aLayers, std::vector<CollisionResult>& aResults);
    virtual bool CheckCollisionsWithLayers(std::vector<int> aLayers);
    virtual bool CheckCollisionsWithLayer(int aLayer, std::vector<CollisionResult>& aResults);
    virtual bool CheckCollisionsWithLayer(int aLayer);
    // Recomputes the shape from the transform; nothing without one.
    virtual void UpdateBounds();

    // The narrow phase every query shares: false for null or this collider itself (the result untouched).
    bool TestShapes(BaseCollisions* aOther, CollisionResult& aResult);

    // First hit and all hits against the static colliders at the given indices, skipping this one.
    bool CheckStaticCollisions(const std::vector<int>& aIndices, CollisionResult& aResult);
    bool CheckStaticCollisionsAll(const std::vector<int>& aIndices, std::vector<CollisionResult>& aResults);

    // Sorts the static list by owner height; the scene handler runs it after every load.
    static void SortStaticColliders();
    // Indices into gStaticColliders of the pieces whose owner height lies within 200 of aPoint's y: the first
    // one the bisection finds, then downwards, then upwards.
    static std::vector<int> GetStaticCollidersNear(Orv::Vector3<float> aPoint);
    // The owner's scene object's translation y; a collider without one falls back to its own centre.
    static float GetOwnerHeight(const BaseCollisions* aCollider);

    CollisionLayer GetLayer() const { return myLayer; }
    BehaviourBase* GetOwner() const { return myOwner; }
    // A box's (min + max) / 2 or a sphere's centre, as last computed.
    Orv::Vector3<float> GetCentre() const;

protected:
    // Registers the collider in the list its layer chooses; that membership never changes.
    BaseCollisions(const CollisionLayer& aLayer, BehaviourBase* aOwner);
    BaseCollisions(const BaseCollisions& aOther);
    // Copies layer and owner; list membership stays as this collider's construction chose.
    BaseCollisions& operator=(const BaseCollisions& aOther);

    CollisionLayer myLayer = NO_COLLISION_LAYER;
    BehaviourBase* myOwner = nullptr;

private:
    void Register();
};

class BoxCollider2D : public BaseCollisions
{
public:
    // With a transform the bounds follow it; without one size and bounds stay zero.
    BoxCollider2D(const CollisionLayer& aLayer, const Orv::Vector2<float>& aSize, Orv::Matrix4x4* aTransform,
                  BehaviourBase* aOwner);
    BoxCollider2D(const BoxCollider2D& aOther) = default;
    BoxCollider2D& operator=(const BoxCollider2D& aOther) = default;

    void UpdateBounds() override;

    const Orv::Vector2<float>& GetSize() const { return mySize; }
    // Stores the size and updates the bounds.
    void SetSize(const Orv::Vector2<float>& aSize);
    // Stores the transform only; null freezes the box where it is.
    void SetTransform(Orv::Matrix4x4* aTransform) { myTransform = aTransform; }
    const Orv::Vector3<float>& GetMin() const { return myMin; }
    const Orv::Vector3<float>& GetMax() const { return myMax; }
    // Test and tool seam: places the box directly.
    void SetBounds(const Orv::Vector3<float>& aMin, const Orv::Vector3<float>& aMax);

    bool IsAllZero() const;
    // No extent in x and y (a size of (0, 0) wherever it sits, the all-zero placeholder included): such a box
    // never hits, asking or asked, in overlaps and in rays.
    bool IsDisabled() const;

private:
    friend class BaseCollisions;

    Orv::Vector3<float> myMin{0.0f, 0.0f, 0.0f};
    Orv::Vector3<float> myMax{0.0f, 0.0f, 0.0f};
    Orv::Vector2<float> mySize{0.0f, 0.0f};
    Orv::Matrix4x4* myTransform = nullptr;
};

// Centre x, y, z and radius.
struct SphereShape
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
};

class SphereCollider2D : public BaseCollisions
{
public:
    SphereCollider2D(const CollisionLayer& aLayer, float aRadius, Orv::Matrix4x4* aTransform, BehaviourBase* aOwner);
    SphereCollider2D(const SphereCollider2D& aOther) = default;
    SphereCollider2D& operator=(const SphereCollider2D& aOther) = default;

    void UpdateBounds() override;

    const SphereShape& GetShape() const { return myShape; }
    float GetRadius() const { return myRadius; }
    void SetTransform(Orv::Matrix4x4* aTransform) { myTransform = aTransform; }

    bool IsAllZero() const;

private:
    SphereShape myShape;
    float myRadius = 0.0f;
    Orv::Matrix4x4* myTransform = nullptr;
};

// A ray from an origin along a direction of any length (not normalised).
struct CollisionRay
{
    Orv::Vector3<float> origin{0.0f, 0.0f, 0.0f};
    Orv::Vector3<float> direction{0.0f, 0.0f, 0.0f};

    // Writes the collider's layer and owner, then whether and where the ray meets it.
    bool Intersect(BaseCollisions* aCollider, CollisionResult& aResult) const;
    // The nearest hit among the listed static colliders; the first of equal distances stays.
    static bool FindNearestStaticHit(Orv::Vector3<float> aOrigin, Orv::Vector3<float> aDirection,
                                     const std::vector<int>& aIndices, CollisionResult& aResult);
    // The contact's distance from the origin, the contact lying at z = 0.
    float GetHitDistance(const CollisionResult& aResult) const;
};

// The nearest hit among static pieces near the origin (when the list is empty or holds 4) and the dynamic
// colliders on a listed layer; aResult is left unchanged when nothing is hit.
bool Raycast(CollisionRay aRay, std::vector<int> aLayers, CollisionResult& aResult);
bool Raycast(Orv::Vector3<float> aOrigin, Orv::Vector3<float> aDirection, int aLayer, CollisionResult& aResult);
