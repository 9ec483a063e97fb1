// The state the message pump keeps, forgotten when the kit starts again.
#pragma once

namespace kit {

void ResetInputLevels();

}  // namespace kit
