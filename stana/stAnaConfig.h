// The operator's four settings: typed once in the dialogue, then passed by value
// to every rule that needs them and used as typed, with no range check.
#pragma once

namespace stana {

struct STAnaConfig {
    double uniesienie = 0;  // elevation threshold, mV
    double obnizenie = 0;   // depression threshold, mV
    double nachylenie = 0;  // slope threshold as a tangent: asked for and carried, read by no rule
    double HR = 0;          // heart rate, beats per minute; exactly 0 selects the fixed timing
};

}  // namespace stana
