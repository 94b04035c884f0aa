// Limits of the model system: the bone palette of an animated instance and the meshes of one model.
#pragma once

namespace Orv
{
inline constexpr unsigned int MAX_ANIMATION_BONES = 128;
inline constexpr unsigned int MAX_MESHES_PER_MODEL = 4;
} // namespace Orv
