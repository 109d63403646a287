// lptview's PDF output, read back with poppler's tools.
#include <gtest/gtest.h>
