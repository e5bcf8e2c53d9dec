// Whether the toolkit application runs: texts can be measured in its fonts
// only then (a program without windows, such as a benchmark, has none).
#pragma once

bool AfxToolkitRunning();
