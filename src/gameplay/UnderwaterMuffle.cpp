/*
 * Sends the audio system a muffled flag each frame from the object's height, and clears it on
 * disabling.
 */
#include "gameplay/UnderwaterMuffle.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace brine {

void UnderwaterMuffle::LateUpdate() {
  // With waterLevel 0 and depthMargin 0.3, a height of -0.2 does not count as underwater yet; -0.4
  // does.
  isUnderwater_ = transform()->position().y < waterLevel - depthMargin;
  engine::Engine::Current().GetSystem<engine::AudioSystem>().SetMuffled(isUnderwater_);
}

void UnderwaterMuffle::OnDisable() {
  isUnderwater_ = false;
  engine::Engine::Current().GetSystem<engine::AudioSystem>().SetMuffled(false);
}

}  // namespace brine
