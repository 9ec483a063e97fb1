#include "editor/stage_list.h"

namespace editor {

// Left empty until the creator's screen brings the tabs.
void StageList::HandleClick(int32_t /*count*/, int32_t& /*current*/) {}
void StageList::Draw(int /*font*/, int32_t /*count*/, int32_t /*current*/) {}

}  // namespace editor
