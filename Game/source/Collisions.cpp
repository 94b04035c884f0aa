// The collision system; see Collisions.h.
#include "Collisions.h"

#include "BehaviourBase.h"

#include "vesk/core/Assert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
// Keeps colliders in two global lists, chosen by layer at construction, and answers overlap and
// ray queries against them. Overlap queries end in TestShapes, which refreshes both bounds and
// picks a pair test by dynamic type; rays go through CollisionRay::Intersect, and the nearest hit
// is kept. Static colliders are found by binary search on height, so SortStaticColliders has to
// run after they are added or change height and before such a query. Indices into the static list
// hold only until it changes. The lists are never freed, so colliders dying at exit can still
// leave them.
std::vector<BaseCollisions*>& GetDynamicList()
{
    static auto* list = new std::vector<BaseCollisions*>();
    return *list;
}

std::vector<BaseCollisions*>& GetStaticList()
{
    static auto* list = new std::vector<BaseCollisions*>();
    return *list;
}

void EraseFrom(std::vector<BaseCollisions*>& aList, BaseCollisions* aCollider)
{
    // Erase in place: the static list's height order must survive a removal.
    const auto found = std::find(aList.begin(), aList.end(), aCollider);
    if (found != aList.end())
    {
        aList.erase(found);
    }
}

bool ListsLayer(const std::vector<int>& aLayers, int aLayer)
{
    return std::find(aLayers.begin(), aLayers.end(), aLayer) != aLayers.end();
}

bool AsksForStatic(const std::vector<int>& aLayers)
{
    // An empty layer list means no filter, so it takes in the static layer as well.
    return aLayers.empty() || ListsLayer(aLayers, STATIC_COLLISION_LAYER);
}

Orv::Vector2<float> XY(const Orv::Vector3<float>& aVector)
{
    return {aVector.x, aVector.y};
}

bool BoxBox(const BoxCollider2D& aA, const BoxCollider2D& aB, CollisionResult& aResult)
{
    // A disabled box on either side is a miss: behaviours switch a box off by shrinking it to nothing, and an
    // unplaced placeholder over the origin must never meet an owner-less one.
    if (aA.IsDisabled() || aB.IsDisabled())
    {
        return false;
    }
    const Orv::Vector3<float>& aMin = aA.GetMin();
    const Orv::Vector3<float>& aMax = aA.GetMax();
    const Orv::Vector3<float>& bMin = aB.GetMin();
    const Orv::Vector3<float>& bMax = aB.GetMax();
    // On each axis this is the middle between the lower maximum and the higher minimum. Where the
    // boxes overlap it lies inside both; where they are apart it falls in the gap. A at 0..10 and
    // B at 6..20 give 8, inside A, but B at 14..20 gives 12, outside A.
    const Orv::Vector3<float> centre{(std::min(aMax.x, bMax.x) + std::max(aMin.x, bMin.x)) / 2.0f,
                                     (std::min(aMax.y, bMax.y) + std::max(aMin.y, bMin.y)) / 2.0f,
                                     (std::min(aMax.z, bMax.z) + std::max(aMin.z, bMin.z)) / 2.0f};
    // Testing against A alone is enough, since a point in the gap is outside both boxes. Boxes
    // that only touch count as a hit.
    const bool hit = aMin.x <= centre.x && centre.x <= aMax.x && aMin.y <= centre.y && centre.y <= aMax.y &&
                     aMin.z <= centre.z && centre.z <= aMax.z;
    if (hit)
    {
        const Orv::Vector3<float> aCentre = (aMin + aMax) / 2.0f;
        // Points from A's centre to the middle of the overlap, not to B's centre.
        aResult.direction = XY((centre - aCentre).GetNormalized());
        aResult.contact = XY(centre);
    }
    return hit;
}

bool SphereBox(const SphereCollider2D& aSphere, const BoxCollider2D& aBox, CollisionResult& aResult)
{
    if (aSphere.IsAllZero() || aBox.IsDisabled())
    {
        return false;
    }
    const SphereShape& shape = aSphere.GetShape();
    const Orv::Vector3<float> centre{shape.x, shape.y, shape.z};
    // Clamping the centre into the box gives the box point closest to it: centre x 15 against
    // 0..10 gives 10, so a radius of 5 just touches and hits. The clamp needs each minimum to be
    // no greater than its maximum, so box sizes must not be negative.
    const Orv::Vector3<float> nearest{std::clamp(centre.x, aBox.GetMin().x, aBox.GetMax().x),
                                      std::clamp(centre.y, aBox.GetMin().y, aBox.GetMax().y),
                                      std::clamp(centre.z, aBox.GetMin().z, aBox.GetMax().z)};
    const bool hit = (nearest - centre).Length() <= shape.radius;
    if (hit)
    {
        aResult.direction = XY((nearest - centre).GetNormalized());
        aResult.contact = XY(nearest);
    }
    return hit;
}

bool SphereSphere(const SphereCollider2D& aA, const SphereCollider2D& aB, CollisionResult& aResult)
{
    // Only a sphere at the origin with radius 0 counts as unplaced. A zero radius elsewhere is
    // still tested, as a point.
    if (aA.IsAllZero() || aB.IsAllZero())
    {
        return false;
    }
    const SphereShape& a = aA.GetShape();
    const SphereShape& b = aB.GetShape();
    const Orv::Vector3<float> aCentre{a.x, a.y, a.z};
    const Orv::Vector3<float> bCentre{b.x, b.y, b.z};
    const Orv::Vector3<float> between = bCentre - aCentre;
    const float distance = between.Length();
    // Spheres sharing a centre have no direction between them, so the x axis stands in and the
    // division by zero is avoided.
    const Orv::Vector3<float> unit = distance > 0.0f ? between / distance : Orv::Vector3<float>{1.0f, 0.0f, 0.0f};
    const Orv::Vector3<float> surface = aCentre + unit * a.radius;
    const bool hit = (surface - bCentre).Length() <= b.radius;
    if (hit)
    {
        aResult.direction = XY(unit);
        aResult.contact = XY(surface);
    }
    return hit;
}

// The nearest hit of the listed colliders that is strictly nearer than aBest.
void KeepNearestHit(const CollisionRay& aRay, BaseCollisions* aCollider, float& aBest, bool& aAnyHit,
                    CollisionResult& aResult)
{
    // Intersect writes layer and owner even on a miss, so it works on a candidate and the best
    // result so far stays intact.
    CollisionResult candidate;
    if (!aRay.Intersect(aCollider, candidate))
    {
        return;
    }
    const float distance = aRay.GetHitDistance(candidate);
    // On equal distances the collider tested first is kept.
    if (distance < aBest)
    {
        aBest = distance;
        aAnyHit = true;
        aResult = candidate;
    }
}
} // namespace

// Registration calls the list functions and not these references, because a collider built during
// static initialisation elsewhere may run before they are bound.
std::vector<BaseCollisions*>& gDynamicColliders = GetDynamicList();
std::vector<BaseCollisions*>& gStaticColliders = GetStaticList();

BaseCollisions::BaseCollisions(const CollisionLayer& aLayer, BehaviourBase* aOwner) : myLayer(aLayer), myOwner(aOwner)
{
    Register();
}

BaseCollisions::BaseCollisions(const BaseCollisions& aOther) : myLayer(aOther.myLayer), myOwner(aOther.myOwner)
{
    // A copy is a collider of its own and lives in the list its layer chooses.
    Register();
}

BaseCollisions& BaseCollisions::operator=(const BaseCollisions& aOther)
{
    myLayer = aOther.myLayer;
    myOwner = aOther.myOwner;
    return *this;
}

BaseCollisions::~BaseCollisions()
{
    // Assignment can change the layer after the list was chosen, so the layer cannot tell which
    // list holds this collider. Both are searched, and the one without it is left unchanged.
    EraseFrom(GetDynamicList(), this);
    EraseFrom(GetStaticList(), this);
}

void BaseCollisions::Register()
{
    (myLayer == STATIC_COLLISION_LAYER ? GetStaticList() : GetDynamicList()).push_back(this);
}

void BaseCollisions::UpdateBounds()
{
    DoNothing();
}

Orv::Vector3<float> BaseCollisions::GetCentre() const
{
    // Reads the bounds as last computed and does not refresh them. A collider that is neither box
    // nor sphere answers the origin.
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(this))
    {
        return (box->GetMin() + box->GetMax()) / 2.0f;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider2D*>(this))
    {
        return {sphere->GetShape().x, sphere->GetShape().y, sphere->GetShape().z};
    }
    return {0.0f, 0.0f, 0.0f};
}

// The key by which the static list is both sorted and searched, so the two must keep using it
// alike. The owner's height comes before the collider's own centre: a box offset from its owner is
// still filed under the owner.
float BaseCollisions::GetOwnerHeight(const BaseCollisions* aCollider)
{
    if (aCollider->myOwner != nullptr && aCollider->myOwner->GetSceneObject() != nullptr)
    {
        return aCollider->myOwner->GetSceneObject()->translation.y;
    }
    return aCollider->GetCentre().y;
}

bool BaseCollisions::TestShapes(BaseCollisions* aOther, CollisionResult& aResult)
{
    // Null and the collider itself are misses that leave aResult untouched.
    if (aOther == nullptr || aOther == this)
    {
        return false;
    }
    // Bounds are computed from transforms that can move without telling the collider, so both
    // sides are refreshed before each test.
    aOther->UpdateBounds();
    UpdateBounds();
    // Layer and owner are filled in before the outcome is known, so after a miss they name the
    // collider that was tried. Callers have to look at the hit flag first.
    aResult.layer = aOther->myLayer;
    aResult.owner = aOther->myOwner;

    bool hit = false;
    auto* thisBox = dynamic_cast<BoxCollider2D*>(this);
    auto* thisSphere = dynamic_cast<SphereCollider2D*>(this);
    auto* otherBox = dynamic_cast<BoxCollider2D*>(aOther);
    auto* otherSphere = dynamic_cast<SphereCollider2D*>(aOther);
    // A collider that is neither box nor sphere fits none of these pairs and ends as a miss.
    if (thisSphere != nullptr && otherSphere != nullptr)
    {
        hit = SphereSphere(*thisSphere, *otherSphere, aResult);
    }
    else if (thisSphere != nullptr && otherBox != nullptr)
    {
        hit = SphereBox(*thisSphere, *otherBox, aResult);
    }
    else if (thisBox != nullptr && otherSphere != nullptr)
    {
        // Asked by the box: the direction points from the other sphere's centre towards this box.
        hit = SphereBox(*otherSphere, *thisBox, aResult);
    }
    else if (thisBox != nullptr && otherBox != nullptr)
    {
        hit = BoxBox(*thisBox, *otherBox, aResult);
    }
    aResult.hit = hit;
    return hit;
}

bool BaseCollisions::CheckCollision(BaseCollisions* aOther, CollisionResult& aResult)
{
    return TestShapes(aOther, aResult);
}

bool BaseCollisions::CheckCollision(BaseCollisions* aOther)
{
    CollisionResult result;
    return CheckCollision(aOther, result);
}

bool BaseCollisions::CheckCollisionWithLayers(std::vector<int> aLayers, CollisionResult& aResult)
{
    bool hit = false;
    if (AsksForStatic(aLayers))
    {
        // The search starts from the centre as last computed: bounds are only refreshed by the shape tests.
        hit = CheckStaticCollisions(GetStaticCollidersNear(GetCentre()), aResult);
    }
    // Static colliders come first, and a hit there means no dynamic collider is tried.
    if (!hit)
    {
        for (BaseCollisions* other : GetDynamicList())
        {
            if (other == this || (!aLayers.empty() && !ListsLayer(aLayers, other->myLayer)))
            {
                continue;
            }
            // The first hit in list order ends the search; it need not be the nearest one.
            if (CheckCollision(other, aResult))
            {
                hit = true;
                break;
            }
        }
    }
    // Needed when there was nothing to test, since aResult may then still hold a hit from an
    // earlier call.
    aResult.hit = hit;
    return hit;
}

bool BaseCollisions::CheckCollisionWithLayers(std::vector<int> aLayers)
{
    CollisionResult result;
    return CheckCollisionWithLayers(std::move(aLayers), result);
}

bool BaseCollisions::CheckCollisionWithLayer(int aLayer, CollisionResult& aResult)
{
    // The braces build a vector holding this one layer; parentheses would make one of aLayer
    // zeros.
    return CheckCollisionWithLayers({aLayer}, aResult);
}

bool BaseCollisions::CheckCollisionWithLayer(int aLayer)
{
    CollisionResult result;
    return CheckCollisionWithLayer(aLayer, result);
}

bool BaseCollisions::CheckCollisions(std::vector<BaseCollisions*> aColliders, std::vector<CollisionResult>& aResults)
{
    bool any = false;
    for (BaseCollisions* other : aColliders)
    {
        if (other == this)
        {
            continue;
        }
        CollisionResult result;
        if (TestShapes(other, result))
        {
            // Results are added to what the caller passes in and never cleared, while the return
            // value speaks for this call alone.
            aResults.push_back(result);
            any = true;
        }
    }
    return any;
}

bool BaseCollisions::CheckCollisions(std::vector<BaseCollisions*> aColliders)
{
    std::vector<CollisionResult> results;
    return CheckCollisions(std::move(aColliders), results);
}

bool BaseCollisions::CheckCollisionsWithLayers(std::vector<int> aLayers, std::vector<CollisionResult>& aResults)
{
    std::vector<BaseCollisions*> candidates;
    // Gathers from the dynamic list only, even with an empty filter. Static colliders are reached
    // through the index-based checks below.
    for (BaseCollisions* other : GetDynamicList())
    {
        if (other != this && (aLayers.empty() || ListsLayer(aLayers, other->myLayer)))
        {
            candidates.push_back(other);
        }
    }
    return CheckCollisions(std::move(candidates), aResults);
}

bool BaseCollisions::CheckCollisionsWithLayers(std::vector<int> aLayers)
{
    std::vector<CollisionResult> results;
    return CheckCollisionsWithLayers(std::move(aLayers), results);
}

bool BaseCollisions::CheckCollisionsWithLayer(int aLayer, std::vector<CollisionResult>& aResults)
{
    return CheckCollisionsWithLayers({aLayer}, aResults);
}

bool BaseCollisions::CheckCollisionsWithLayer(int aLayer)
{
    std::vector<CollisionResult> results;
    return CheckCollisionsWithLayer(aLayer, results);
}

bool BaseCollisions::CheckStaticCollisions(const std::vector<int>& aIndices, CollisionResult& aResult)
{
    std::vector<BaseCollisions*>& list = GetStaticList();
    for (const int index : aIndices)
    {
        // The index is not range checked. It has to come from GetStaticCollidersNear with no
        // collider added, removed or sorted in between.
        BaseCollisions* other = list[static_cast<size_t>(index)];
        if (other != this && TestShapes(other, aResult))
        {
            return true;
        }
    }
    return false;
}

bool BaseCollisions::CheckStaticCollisionsAll(const std::vector<int>& aIndices, std::vector<CollisionResult>& aResults)
{
    std::vector<BaseCollisions*>& list = GetStaticList();
    bool any = false;
    for (const int index : aIndices)
    {
        CollisionResult result;
        // TestShapes already rejects this collider itself, so no separate check is needed.
        if (TestShapes(list[static_cast<size_t>(index)], result))
        {
            aResults.push_back(result);
            any = true;
        }
    }
    return any;
}

void BaseCollisions::SortStaticColliders()
{
    std::vector<BaseCollisions*>& list = GetStaticList();
    for (const BaseCollisions* collider : list)
    {
        // Level geometry is placed by its owner's height; without one the collider's own centre stands in.
        ORV_ASSERT(collider->myOwner != nullptr && collider->myOwner->GetSceneObject() != nullptr);
    }
    // A stable sort keeps colliders of equal height in their previous order, so sorting again does
    // not change which of them is tested first.
    std::stable_sort(list.begin(), list.end(), [](const BaseCollisions* aLeft, const BaseCollisions* aRight) {
        return GetOwnerHeight(aLeft) < GetOwnerHeight(aRight);
    });
}

std::vector<int> BaseCollisions::GetStaticCollidersNear(Orv::Vector3<float> aPoint)
{
    const std::vector<BaseCollisions*>& list = GetStaticList();
    // The band is measured on the sort key, not on the extent of the shapes: a point at y 1000
    // takes heights from 800 to 1200, both included, and a tall collider filed at 1250 is left
    // out.
    const float low = aPoint.y - 200.0f;
    const float high = aPoint.y + 200.0f;
    std::vector<int> indices;

    // Signed bounds: hi reaches -1 on an empty list or below entry 0.
    int lo = 0;
    int hi = static_cast<int>(list.size()) - 1;
    int mid = -1;
    // Looks for any entry inside the band, not for its edge. With heights 0, 300, 900, 1000, 1150,
    // 1500 and a point at 1000, the first probe is index 2 at 900, which is already inside.
    while (lo <= hi)
    {
        const int probe = lo + (hi - lo) / 2;
        const float height = GetOwnerHeight(list[static_cast<size_t>(probe)]);
        if (low > height)
        {
            lo = probe + 1;
        }
        else if (high < height)
        {
            hi = probe - 1;
        }
        else
        {
            mid = probe;
            break;
        }
    }
    // No entry lies in the band, either because the list is empty or because the band falls in a
    // gap between heights.
    if (mid < 0)
    {
        return indices;
    }
    // Spreads out from the found entry, first down and then up, until a height leaves the band. In
    // the example 300 stops the way down and 1500 the way up, giving 2, 3, 4. The result is
    // therefore not always in ascending order, and first-hit searches try the found entry first.
    indices.push_back(mid);
    for (int index = mid - 1; index >= 0 && GetOwnerHeight(list[static_cast<size_t>(index)]) >= low; --index)
    {
        indices.push_back(index);
    }
    for (int index = mid + 1;
         index < static_cast<int>(list.size()) && GetOwnerHeight(list[static_cast<size_t>(index)]) <= high; ++index)
    {
        indices.push_back(index);
    }
    return indices;
}

BoxCollider2D::BoxCollider2D(const CollisionLayer& aLayer, const Orv::Vector2<float>& aSize, Orv::Matrix4x4* aTransform,
                             BehaviourBase* aOwner)
    : BaseCollisions(aLayer, aOwner)
{
    // Without a transform the size argument is dropped, and the box keeps its default bounds until
    // SetBounds gives it others.
    if (aTransform != nullptr)
    {
        myTransform = aTransform;
        mySize = aSize;
        // A virtual call inside a constructor runs this class's own version, so a derived override
        // would not be used here.
        UpdateBounds();
    }
}

void BoxCollider2D::UpdateBounds()
{
    // Leaves bounds given through SetBounds in place for a box without a transform.
    if (myTransform == nullptr)
    {
        return;
    }
    const Orv::Vector3<float> translation = myTransform->GetTranslation();
    // The size is centred on the translation: (100, 50) with size 20 by 10 gives 90..110 and
    // 45..55. Depth is flattened to 0, so placed shapes meet in one plane whatever the z of their
    // transforms.
    myMin = {translation.x - mySize.x / 2.0f, translation.y - mySize.y / 2.0f, 0.0f};
    myMax = {translation.x + mySize.x / 2.0f, translation.y + mySize.y / 2.0f, 0.0f};
}

void BoxCollider2D::SetSize(const Orv::Vector2<float>& aSize)
{
    mySize = aSize;
    UpdateBounds();
}

void BoxCollider2D::SetBounds(const Orv::Vector3<float>& aMin, const Orv::Vector3<float>& aMax)
{
    // Lasts only for a box without a transform; otherwise the next shape test computes the bounds
    // afresh and overwrites these.
    myMin = aMin;
    myMax = aMax;
}

bool BoxCollider2D::IsAllZero() const
{
    const Orv::Vector3<float> zero{0.0f, 0.0f, 0.0f};
    return myMin == zero && myMax == zero;
}

bool BoxCollider2D::IsDisabled() const
{
    // Both extents have to be zero: a box that has lost only its width is still a line that can be
    // hit. Depth is left out because UpdateBounds makes it flat for each placed box.
    return myMin.x == myMax.x && myMin.y == myMax.y;
}

SphereCollider2D::SphereCollider2D(const CollisionLayer& aLayer, float aRadius, Orv::Matrix4x4* aTransform,
                                   BehaviourBase* aOwner)
    : BaseCollisions(aLayer, aOwner)
{
    // As with the box, the radius is dropped when there is no transform to follow.
    if (aTransform != nullptr)
    {
        myTransform = aTransform;
        myRadius = aRadius;
        UpdateBounds();
    }
}

void SphereCollider2D::UpdateBounds()
{
    if (myTransform == nullptr)
    {
        return;
    }
    const Orv::Vector3<float> translation = myTransform->GetTranslation();
    myShape = {translation.x, translation.y, 0.0f, myRadius};
}

bool SphereCollider2D::IsAllZero() const
{
    return myShape.x == 0.0f && myShape.y == 0.0f && myShape.z == 0.0f && myShape.radius == 0.0f;
}

bool CollisionRay::Intersect(BaseCollisions* aCollider, CollisionResult& aResult) const
{
    if (aCollider == nullptr)
    {
        aResult.hit = false;
        return false;
    }
    // Written before the test, so a miss leaves them set as well.
    aResult.layer = aCollider->GetLayer();
    aResult.owner = aCollider->GetOwner();
    aCollider->UpdateBounds();

    bool hit = false;
    Orv::Vector3<float> contact{0.0f, 0.0f, 0.0f};
    if (const auto* sphere = dynamic_cast<const SphereCollider2D*>(aCollider))
    {
        const SphereShape& shape = sphere->GetShape();
        // Solves for the t at which origin + t * direction lies on the sphere. The direction need
        // not have unit length, because a carries its square. Starting 10 to the left of the
        // centre with direction (1, 0, 0) and radius 3 gives a 1, b -20, k 91 and discriminant 36,
        // so t is 7 or 13 and the nearer is taken.
        const Orv::Vector3<float> toOrigin = origin - Orv::Vector3<float>{shape.x, shape.y, shape.z};
        const float a = direction.Dot(direction);
        const float b = 2.0f * toOrigin.Dot(direction);
        const float k = toOrigin.Dot(toOrigin) - shape.radius * shape.radius;
        const float discriminant = b * b - 4.0f * a * k;
        // A zero-length ray has no parameter to solve for.
        if (a != 0.0f && discriminant >= 0.0f)
        {
            const float root = std::sqrt(discriminant);
            float t = (-b - root) / (2.0f * a);
            // The nearer crossing lies behind the origin. If the ray starts inside the sphere, the
            // farther root is where it leaves; if that is negative too, the sphere is behind and
            // the ray misses.
            if (t < 0.0f)
            {
                t = (-b + root) / (2.0f * a);
            }
            hit = t >= 0.0f;
            contact = origin + direction * t;
        }
    }
    else if (const auto* box = dynamic_cast<const BoxCollider2D*>(aCollider); box != nullptr && !box->IsDisabled())
    {
        const float minimum[3] = {box->GetMin().x, box->GetMin().y, box->GetMin().z};
        const float maximum[3] = {box->GetMax().x, box->GetMax().y, box->GetMax().z};
        const float start[3] = {origin.x, origin.y, origin.z};
        const float step[3] = {direction.x, direction.y, direction.z};
        // The ray is inside the box from the latest entry to the earliest exit over all axes. From
        // the origin along x, a box at 5..8 with y -1..1 gives 5 and 8, and the contact is at x 5.
        float tMin = -std::numeric_limits<float>::infinity();
        float tMax = std::numeric_limits<float>::infinity();
        bool outside = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (step[axis] != 0.0f)
            {
                const float t1 = (minimum[axis] - start[axis]) / step[axis];
                const float t2 = (maximum[axis] - start[axis]) / step[axis];
                tMin = std::max(tMin, std::min(t1, t2));
                tMax = std::min(tMax, std::max(t1, t2));
            }
            else if (start[axis] < minimum[axis] || start[axis] > maximum[axis])
            {
                // Without motion along this axis the start must already lie between the two faces,
                // and dividing by the zero step is avoided. As placed boxes are flat at z 0, a ray
                // with no z motion reaches them only from z 0.
                outside = true;
            }
        }
        // Equal entry and exit still count, which a flat box needs when the ray crosses its plane.
        // A negative exit means that the box lies behind the origin.
        hit = !outside && !(tMax < tMin) && !(tMax < 0.0f);
        if (hit)
        {
            // A ray starting inside the box has a negative entry, so its own origin becomes the
            // contact, unlike a sphere, which reports the far side.
            contact = origin + direction * std::max(0.0f, tMin);
        }
    }
    if (hit)
    {
        aResult.contact = {contact.x, contact.y};
        // This is the ray's own direction, neither normalised nor a surface normal.
        aResult.direction = {direction.x, direction.y};
    }
    aResult.hit = hit;
    return hit;
}

float CollisionRay::GetHitDistance(const CollisionResult& aResult) const
{
    const float dx = aResult.contact.x - origin.x;
    const float dy = aResult.contact.y - origin.y;
    // The contact keeps only x and y and is taken to lie at z 0, so the origin's z is the whole
    // depth difference: origin (0, 0, -4) and contact (3, 0) are 5 apart.
    return std::sqrt(dx * dx + dy * dy + origin.z * origin.z);
}

bool CollisionRay::FindNearestStaticHit(Orv::Vector3<float> aOrigin, Orv::Vector3<float> aDirection,
                                        const std::vector<int>& aIndices, CollisionResult& aResult)
{
    const CollisionRay ray{aOrigin, aDirection};
    float best = FLT_MAX;
    bool any = false;
    for (const int index : aIndices)
    {
        // The indices follow the same rule as in CheckStaticCollisions: they must be fresh from
        // the current static list.
        KeepNearestHit(ray, gStaticColliders[static_cast<size_t>(index)], best, any, aResult);
    }
    // Without a hit aResult keeps what the caller had in it, its hit flag included, so the return
    // value is what counts.
    return any;
}

bool Raycast(CollisionRay aRay, std::vector<int> aLayers, CollisionResult& aResult)
{
    // One best distance over both parts: a dynamic hit must be strictly nearer than the static one.
    float best = FLT_MAX;
    bool any = false;
    if (AsksForStatic(aLayers))
    {
        // Static colliders are tried only if their height is within 200 of the ray's origin,
        // whichever way the ray points. Dynamic ones are tried at any height.
        for (const int index : BaseCollisions::GetStaticCollidersNear(aRay.origin))
        {
            KeepNearestHit(aRay, gStaticColliders[static_cast<size_t>(index)], best, any, aResult);
        }
    }
    for (BaseCollisions* collider : gDynamicColliders)
    {
        if (aLayers.empty() || ListsLayer(aLayers, collider->GetLayer()))
        {
            KeepNearestHit(aRay, collider, best, any, aResult);
        }
    }
    return any;
}

bool Raycast(Orv::Vector3<float> aOrigin, Orv::Vector3<float> aDirection, int aLayer, CollisionResult& aResult)
{
    // Naming the vector type selects the overload that takes a ray and a layer list.
    return Raycast(CollisionRay{aOrigin, aDirection}, std::vector<int>{aLayer}, aResult);
}
