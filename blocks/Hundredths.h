// A setting kept as a double with two decimals (a gain, an amplification, a
// controller's KC) stands for a whole number of hundredths: the ones its
// text shows, "%.2f" rounding the double's exact value to the nearest. The
// device is sent those hundredths, and the simulation computes with them, so
// that what the block shows, what it does and what the device does agree.
#pragma once

// The hundredths of d as its two-decimal text shows them (0 for a value
// that is no number; held to +-1e13 first).
long long HundredthsOf(double d);

// d as the hundredths it stands for.
inline double AsHundredths(double d) { return static_cast<double>(HundredthsOf(d)) / 100.0; }
