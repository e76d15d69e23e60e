// Kinds of haptic pulse.
#pragma once

namespace brellow {

enum class UIFeedbackType { Selection = 0, ImpactLight = 1, ImpactMedium = 2, ImpactHeavy = 3, Success = 4, Warning = 5, Error = 6 };

}  // namespace brellow
