/*
 * Builds the client identity anew on each call, its stream names translated then.
 */
#include "program_identity.h"
#include "catalogue.h"

namespace stemning::ui {

ClientIdentity ProgramIdentity() {
    return {DisplayName, DesktopId, DesktopId, STEMNING_VERSION, text::Tr("Lyt vedvarende til tonen"),
            text::Tr("Optag en tone")};
}

} // namespace stemning::ui
