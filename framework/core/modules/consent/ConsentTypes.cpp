/*
 * Maps the two consent enums to fixed names, returned as string literals that the caller must not
 * free.
 */
#include "framework/core/modules/consent/ConsentTypes.h"

namespace Zelto::Modules::Consent {

const char* ToString(ConsentChangeReason reason) {
    switch (reason) {
        case ConsentChangeReason::Forced: return "Forced";
        case ConsentChangeReason::Auto: return "Auto";
        case ConsentChangeReason::UserInitiated: return "UserInitiated";
        case ConsentChangeReason::Skip: return "Skip";
    }
    // Reached only by a value outside the enumerators, such as a cast 7; leaving out a default
    // case lets compilers warn about unhandled enumerators.
    return "";
}

const char* ToString(ConsentApplicability applicability) {
    switch (applicability) {
        case ConsentApplicability::True: return "True";
        case ConsentApplicability::False: return "False";
        case ConsentApplicability::Unknown: return "Unknown";
    }
    return "";
}

}  // namespace Zelto::Modules::Consent
