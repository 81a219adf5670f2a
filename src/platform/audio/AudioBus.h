#pragma once
// The two groups a player sets a volume for. Every AudioSource belongs to one; the AudioSystem
// holds a master volume per group that multiplies the volume of each source in it.
namespace engine {

enum class AudioBus { kEffects, kMusic };

}  // namespace engine
