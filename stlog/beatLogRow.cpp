// The names of the verdicts in the log.
#include "stlog/beatLogRow.h"

namespace stlog {

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::elevation: return "elevation";
        case Verdict::depression: return "depression";
        case Verdict::none: return "none";
        case Verdict::notBelowBound: return "above-4mm";
        case Verdict::unmeasured: return "unmeasured";
    }
    return "unmeasured";
}

}  // namespace stlog
