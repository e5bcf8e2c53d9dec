// The application's resource scripts (English and Chinese), compiled in.
#pragma once

// NULL-ended list of the script texts (UTF-8).
const char* const* FenraResourceScripts();
