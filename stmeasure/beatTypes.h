// Which annotated beats may build the average beat.
#pragma once

namespace stmeasure {

// Normal beats and their kin, conducted the normal way: N, L, R, B (bundle
// branch blocks conduct normally from the atria), e, j and n (escape beats of
// supraventricular origin). Ectopic, paced, fused and unclassified beats are
// left out: their ST segments follow their abnormal QRS complexes.
bool buildsAverage(int annotationCode);

}  // namespace stmeasure
