// What the per-beat log knows about its verdicts.
#include "stlog/beatLogRow.h"

namespace stlog {

bool isReported(Verdict verdict) {
    return verdict == Verdict::elevation || verdict == Verdict::depression;
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::elevation: return "elevation";
        case Verdict::depression: return "depression";
        case Verdict::none: return "none";
        case Verdict::aboveBound: return "above-4mm";
        case Verdict::unmeasured: return "unmeasured";
    }
    return "unmeasured";
}

}  // namespace stlog
