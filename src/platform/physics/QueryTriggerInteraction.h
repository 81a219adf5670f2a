#pragma once
// Whether one query sees trigger colliders: as Physics::queriesHitTriggers says, never, or
// always.
namespace engine {

enum class QueryTriggerInteraction { kUseGlobal, kIgnore, kCollide };

}  // namespace engine
