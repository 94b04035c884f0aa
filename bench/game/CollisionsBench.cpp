// The level-geometry query: a player-sized box asking layer 4 among a tall level of pieces. The bisection and
// the walk over the pieces within 200 units of height keep the cost flat as the level grows.
#include "BehaviourBase.h"
#include "Collisions.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Builds a descending staircase of static box colliders and times two queries against it: a moving
// box tested against the layer, and a ray cast. Each benchmark makes its own Level before the
// timed loop, so construction and sorting are not measured. The queries receive only a layer
// number, so they reach the pieces through collision state held outside Level, and the Level must
// outlive them.
struct Level
{
    explicit Level(int aPieceCount)
    {
        for (int piece = 0; piece < aPieceCount; ++piece)
        {
            const float height = -25.0f * static_cast<float>(piece);
            auto object = std::make_shared<Orv::SceneObject>();
            object->translation = {0.0f, height, 0.0f};
            myOwners.push_back(std::make_unique<BehaviourBase>());
            myOwners.back()->Init(myList, object);
            myTransforms.push_back(std::make_unique<Orv::Matrix4x4>(
                Orv::Matrix4x4::CreateTranslation({(piece % 7) * 300.0f, height, 0.0f})));
            // Columns repeat every 7 pieces: piece 8 sits at x 300, height -200. The collider
            // takes raw pointers to the transform and owner, and their separate heap allocations
            // keep those addresses fixed while the vectors grow.
            myPieces.push_back(std::make_unique<BoxCollider2D>(STATIC_COLLISION_LAYER, Orv::Vector2f(200.0f, 20.0f),
                                                               myTransforms.back().get(), myOwners.back().get()));
        }
        // Sorting waits until every piece exists, since the queries bisect the sorted pieces.
        BaseCollisions::SortStaticColliders();
    }
    // Members are destroyed in reverse order, so the colliders go before the transforms and owners
    // they point to; keep this order.
    std::vector<Orv::ScenePropertyDefinition> myList;
    std::vector<std::unique_ptr<BehaviourBase>> myOwners;
    std::vector<std::unique_ptr<Orv::Matrix4x4>> myTransforms;
    std::vector<std::unique_ptr<BoxCollider2D>> myPieces;
};

void LevelQuery(benchmark::State& aState)
{
    const int pieces = static_cast<int>(aState.range(0));
    Level level(pieces);
    Orv::Matrix4x4 playerTransform;
    BoxCollider2D player(0, {60.0f, 90.0f}, &playerTransform, nullptr);
    int step = 0;
    for (auto _ : aState)
    {
        // The box drops one piece per iteration and wraps to the top: with 1000 pieces, step 1003
        // gives height -75. The bounds are then refreshed from the changed transform before the
        // query.
        playerTransform = Orv::Matrix4x4::CreateTranslation({1000.0f, -25.0f * static_cast<float>(step % pieces), 0});
        player.UpdateBounds();
        CollisionResult result;
        benchmark::DoNotOptimize(player.CheckCollisionWithLayer(STATIC_COLLISION_LAYER, result));
        ++step;
    }
}
BENCHMARK(LevelQuery)->Arg(1000)->Arg(10000)->Arg(100000);

void LevelRay(benchmark::State& aState)
{
    const int pieces = static_cast<int>(aState.range(0));
    Level level(pieces);
    int step = 0;
    for (auto _ : aState)
    {
        CollisionResult result;
        benchmark::DoNotOptimize(Raycast({300.0f, -25.0f * static_cast<float>(step % pieces), 0.0f},
                                         {0.0f, -100.0f, 0.0f}, STATIC_COLLISION_LAYER, result));
        ++step;
    }
}
BENCHMARK(LevelRay)->Arg(1000)->Arg(100000);
} // namespace
