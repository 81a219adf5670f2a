/*
 * Registers the listener with the AudioSystem when it is enabled and takes it out when disabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() { Engine::Current().GetSystem<AudioSystem>().AddListener(this); }

void AudioListener::OnDisable() { Engine::Current().GetSystem<AudioSystem>().RemoveListener(this); }

}  // namespace engine
