#include "stmeasure/beatTypes.h"

#include "record/annotation.h"

namespace stmeasure {

bool buildsAverage(int annotationCode) {
    namespace code = record::annotationCode;
    switch (annotationCode) {
        case code::normal:
        case code::leftBundleBranchBlock:
        case code::rightBundleBranchBlock:
        case code::bundleBranchBlock:
        case code::atrialEscape:
        case code::nodalEscape:
        case code::supraventricularEscape: return true;
        default: return false;
    }
}

}  // namespace stmeasure
