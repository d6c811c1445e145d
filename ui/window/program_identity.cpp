#include "program_identity.h"

namespace stemning::ui {

ClientIdentity ProgramIdentity() { return {DisplayName, DesktopId, DesktopId, STEMNING_VERSION}; }

} // namespace stemning::ui
